#pragma once
// The colour of one owner. The entry's position in GameConfig::hexSettings decides the owner; hexType is
// only a label for the designer.
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "model/EHexType.h"

struct HexSettings {
    EHexType hexType = EHexType::inactive;
    engine::Color hexColor{1.0f, 1.0f, 1.0f, 1.0f};

    void Describe(engine::Fields& f) {
        f.Field("hexType", hexType);
        f.Field("hexColor", hexColor);
    }
};
