/*
 * Reads and writes the palette choice through the header's two conversions, so both directions
 * agree.
 */
#include "model/OwnerPalette.h"

namespace OwnerPalette {

bool ColorBlindSafe(const engine::IPreferenceStore& store) {
    return ColorBlindSafe(store.GetInt(kKey, 0));
}

void SetColorBlindSafe(engine::IPreferenceStore& store, bool on) {
    store.SetInt(kKey, Stored(on));
}

}  // namespace OwnerPalette
