#pragma once
// A short fingerprint of where the game stands: frame and game time, the attempt's flags, the player record,
// every cell (owner, count, active) and the units walking per owner. Two runs that give the same hash ended
// in the same state; the text hashed is the same on every platform (our own number formatting, FNV-1a 64).
#include <string>

#include "engine/core/Scene.h"

namespace playtest {

// 16 hex digits.
std::string StateHash(engine::Scene& scene, int frameCount, float gameTime);

}  // namespace playtest
