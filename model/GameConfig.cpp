/*
 * Describes the game's tuning data and turns the per-owner looks into colours. OwnerColor answers
 * for one owner, while ApplyOwnerLooks writes into the shared tower and people materials. Both
 * choose between the normal and the colour-blind table.
 */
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
    f.Field("towerMaterials", towerMaterials);
    f.Field("peopleMaterials", peopleMaterials);
    f.Field("gameCameraPos", gameCameraPos);
}

engine::Color GameConfig::OwnerColor(EHexType owner, bool colorBlindPalette) const {
    const auto at = static_cast<std::size_t>(owner);
    // Falls back owner by owner: with four colour-blind entries, enemy_2 (5) takes its colour from
    // hexSettings.
    if (colorBlindPalette && at < colorBlindHexSettings.size()) {
        return colorBlindHexSettings[at].hexColor;
    }
    return at < hexSettings.size() ? hexSettings[at].hexColor : engine::Color(1.0f);
}

void GameConfig::ApplyOwnerLooks(bool colorBlindPalette) const {
    // Here the table is chosen as a whole: owners past the end of a short colour-blind table are
    // skipped, not looked up in hexSettings.
    const std::vector<HexSettings>& chosen =
        colorBlindPalette && !colorBlindHexSettings.empty() ? colorBlindHexSettings : hexSettings;
    const auto paint = [&](const std::vector<engine::Material*>& materials,
                           engine::Color HexSettings::*look) {
        for (std::size_t side = 0; side < materials.size(); ++side) {
            // Material lists start at the player, the tables at inactive: side 0 reads entry 2,
            // side 3 entry 5.
            const std::size_t at = side + static_cast<std::size_t>(EHexType::player);
            if (materials[side] == nullptr || at >= chosen.size()) {
                continue;
            }
            const engine::Color colour = chosen[at].*look;
            // An entry with zero alpha leaves the material's present colour alone.
            if (colour.w > 0.0f) {
                materials[side]->color = colour;
            }
        }
    };
    paint(towerMaterials, &HexSettings::towerColor);
    paint(peopleMaterials, &HexSettings::peopleColor);
}
