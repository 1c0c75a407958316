#include "model/GameConfig.h"

#include <cstddef>

#include "engine/core/Fields.h"

ENGINE_REGISTER(GameConfig)

void GameConfig::Describe(engine::Fields& f) {
    Object::Describe(f);
    f.Field("startUnitsUpgrades", startUnitsUpgrades);
    f.Field("unitGenerationSpeedUpgrades", unitGenerationSpeedUpgrades);
    f.Field("gemGenerationSpeedUpgrades", gemGenerationSpeedUpgrades);
    f.Field("hexCost", hexCost);
    f.Field("hexSettings", hexSettings);
    f.Field("colorBlindHexSettings", colorBlindHexSettings);
    f.Field("normalMaterial", normalMaterial);
    f.Field("gameCameraPos", gameCameraPos);
}

engine::Color GameConfig::OwnerColor(EHexType owner, bool colorBlindPalette) const {
    const auto at = static_cast<std::size_t>(owner);
    if (colorBlindPalette && at < colorBlindHexSettings.size()) {
        return colorBlindHexSettings[at].hexColor;
    }
    return at < hexSettings.size() ? hexSettings[at].hexColor : engine::Color(1.0f);
}
