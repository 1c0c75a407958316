#pragma once
// The designer's configuration: one asset (content/config/), read by the game and never written by it.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/gfx/Material.h"
#include "model/EHexType.h"
#include "model/HexSettings.h"
#include "model/Upgrade.h"

class GameConfig final : public engine::Object {
    ENGINE_OBJECT(GameConfig, engine::Object)

  public:
    GameConfig() = default;

    // Units a player cell holds at level start and when bought (value truncated toward zero).
    std::vector<Upgrade> startUnitsUpgrades;
    // Seconds between two unit changes of a player cell.
    std::vector<Upgrade> unitGenerationSpeedUpgrades;
    // Seconds between two gems from a player cell.
    std::vector<Upgrade> gemGenerationSpeedUpgrades;
    // Gems needed to buy one cell.
    std::int32_t hexCost = 0;
    // One colour per owner, indexed by the EHexType value (so at least six entries).
    std::vector<HexSettings> hexSettings;
    // The same, in colours that stay apart for red-green colour-blind players; used when the player picks
    // that palette (GameData::colorBlindPalette). An owner missing here keeps its hexSettings colour.
    std::vector<HexSettings> colorBlindHexSettings;
    // The cell material given to free slots, opponents' cells and bought cells; each cell sets its colours on
    // its own copy.
    engine::Material* normalMaterial = nullptr;
    // The materials every owner's towers and walking units share, indexed by EHexType value - 2 (player,
    // enemy, enemy_1, enemy_2); ApplyOwnerLooks paints them in the chosen palette.
    std::vector<engine::Material*> towerMaterials;
    std::vector<engine::Material*> peopleMaterials;
    // Where the camera's target goes when play begins.
    engine::Vec3 gameCameraPos{0.0f, 0.0f, 0.0f};

    // The colour of `owner` in the chosen palette; white when the configuration has none for it.
    engine::Color OwnerColor(EHexType owner, bool colorBlindPalette) const;
    // Paints the shared tower and unit materials of every owner in the chosen palette, so towers and units
    // change with the cells (the materials outlive a scene load, so every load paints them again).
    void ApplyOwnerLooks(bool colorBlindPalette) const;

    void Describe(engine::Fields& f) override;
};
