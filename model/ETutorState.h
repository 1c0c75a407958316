#pragma once
// The tutorial steps, in order. The names reach analytics event names exactly as written here.
#include <cstdint>

#include "engine/core/Fields.h"

enum class ETutorState : std::int32_t {
    installHex = 0,           // waits for the player to place a bought cell
    waitingAttackChance = 1,  // waits for a placed cell to border an enemy cell
    attack = 2,               // waits for the first sending of units
    waitingLevel_3 = 3,       // waits for the start of the third level
    navigationMove = 4,       // waits for a camera pan
    naviationZoomIn = 5,      // waits for a zoom in
    naviationZoomOut = 6,     // waits for a zoom out
    endTutorial = 7,          // the tutorial is over
};

ENGINE_ENUM(ETutorState, {"installHex", 0}, {"waitingAttackChance", 1}, {"attack", 2}, {"waitingLevel_3", 3},
            {"navigationMove", 4}, {"naviationZoomIn", 5}, {"naviationZoomOut", 6}, {"endTutorial", 7})
