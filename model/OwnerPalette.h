#pragma once
// The player's choice of owner colours, kept with the other settings in the preference store as the 32-bit
// integer entry "game.palette.state": 1 draws the owners in GameConfig::colorBlindHexSettings; 0, a missing
// entry or any other value in the usual GameConfig::hexSettings.
#include <cstdint>

#include "engine/store/PreferenceStore.h"

namespace OwnerPalette {

inline constexpr const char* kKey = "game.palette.state";

// The entry's value read as the choice, and the choice as the value to store.
inline bool ColorBlindSafe(std::int32_t stored) {
    return stored == 1;
}
inline std::int32_t Stored(bool colorBlindSafe) {
    return colorBlindSafe ? 1 : 0;
}

bool ColorBlindSafe(const engine::IPreferenceStore& store);
void SetColorBlindSafe(engine::IPreferenceStore& store, bool on);

}  // namespace OwnerPalette
