#pragma once
// The keys of the game states. Scene files name them ("Game", "Menu", ...).
#include <cstdint>

#include "engine/core/Fields.h"

namespace Vantor {

enum class GameStateID : std::int32_t {
    Loading = 0,
    Menu = 1,
    Game = 2,
    Pause = 3,
    Result = 10,
    Shop = 20,
    Settings = 30,
};

}  // namespace Vantor

ENGINE_ENUM(Vantor::GameStateID, {"Loading", 0}, {"Menu", 1}, {"Game", 2}, {"Pause", 3}, {"Result", 10},
            {"Shop", 20}, {"Settings", 30})
