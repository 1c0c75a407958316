#pragma once
// Tuning no designer can mean, refused with the reason: an opponent starting with fewer than no units, an
// interval of zero or fewer seconds (it would act on every frame), a negative cap on a cell's units, and in
// the game configuration an empty upgrade table (every player starts on its first entry), an upgrade value
// that cannot work, a negative cost or fewer owner colours than owners. What the design gives a meaning stays
// allowed: a chance above 99 always acts, one below 1 never does; a cap of 0 keeps a cell empty.
#include <vector>

#include "app/hexhold-level/LevelChecks.h"
#include "app/hexhold-level/LevelDocument.h"
#include "app/hexhold-level/LevelJson.h"

namespace leveltool {

// The level's tuning entries and the values its cells set on HexComponent.
std::vector<Problem> CheckLevelTuning(const Json& level, const LevelView& view);

// A file of the GameConfig asset ({"type": "GameConfig", "fields": {...}}).
bool IsGameConfig(const Json& document);
std::vector<Problem> CheckGameConfig(const Json& config);

}  // namespace leveltool
