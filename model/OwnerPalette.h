#pragma once
// The player's choice of owner colours, kept with the other settings in the preference store as the 32-bit
// integer entry "game.palette.state": 1 draws the owners in GameConfig::colorBlindHexSettings; 0, a missing
// entry or any other value in the usual GameConfig::hexSettings.
#include "engine/store/PreferenceStore.h"

namespace OwnerPalette {

inline constexpr const char* kKey = "game.palette.state";

bool ColorBlindSafe(const engine::IPreferenceStore& store);
void SetColorBlindSafe(engine::IPreferenceStore& store, bool on);

}  // namespace OwnerPalette
