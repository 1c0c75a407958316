#include "model/OwnerPalette.h"

namespace OwnerPalette {

bool ColorBlindSafe(const engine::IPreferenceStore& store) {
    return store.GetInt(kKey, 0) == 1;
}

void SetColorBlindSafe(engine::IPreferenceStore& store, bool on) {
    store.SetInt(kKey, on ? 1 : 0);
}

}  // namespace OwnerPalette
