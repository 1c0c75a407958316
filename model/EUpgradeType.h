#pragma once
// The three upgrade tracks: each pairs a table of GameConfig with a level field of PlayerData.
#include <cstdint>

#include "engine/core/Fields.h"

enum class EUpgradeType : std::int32_t {
    startUnits = 0,  // GameConfig::startUnitsUpgrades, PlayerData::startUnitsLevel
    unitsGenerationSpeed =
        1,  // GameConfig::unitGenerationSpeedUpgrades, PlayerData::unitsGenerationSpeedLevel
    gemsGenerationSpeed = 2,  // GameConfig::gemGenerationSpeedUpgrades, PlayerData::gemsGenerationSpeedLevel
};

ENGINE_ENUM(EUpgradeType, {"startUnits", 0}, {"unitsGenerationSpeed", 1}, {"gemsGenerationSpeed", 2})
