#pragma once
// The colours of one owner: its cells, the tint of its towers and its walking units. The entry's position in
// GameConfig::hexSettings decides the owner; hexType is only a label for the designer. A tower or unit colour
// left fully transparent (the default) leaves that material's own colour alone.
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "model/EHexType.h"

struct HexSettings {
    EHexType hexType = EHexType::inactive;
    engine::Color hexColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color towerColor{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Color peopleColor{0.0f, 0.0f, 0.0f, 0.0f};

    void Describe(engine::Fields& f) {
        f.Field("hexType", hexType);
        f.Field("hexColor", hexColor);
        f.Field("towerColor", towerColor);
        f.Field("peopleColor", peopleColor);
    }
};
