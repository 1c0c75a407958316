#pragma once
// The owner or state of a cell, and the side of a unit. Arrays with one entry per owner are indexed by
// value - 2 (player 0, enemy 1, enemy_1 2, enemy_2 3); GameConfig::hexSettings by the value itself.
#include <cstdint>

#include "engine/core/Fields.h"

enum class EHexType : std::int32_t {
    inactive = 0,   // not part of the board: hidden at level start, never a neighbour
    purchased = 1,  // a free slot that can be bought or taken, never attacked
    player = 2,
    enemy = 3,
    enemy_1 = 4,
    enemy_2 = 5,
};

ENGINE_ENUM(EHexType, {"inactive", 0}, {"purchased", 1}, {"player", 2}, {"enemy", 3}, {"enemy_1", 4},
            {"enemy_2", 5})
