/*
 * Hands a pattern's millisecond list to the browser's vibration call and counts the ones it
 * accepts. The script side tests for support and for a user gesture first, and turns an exception
 * into a refusal, so Play cannot fail.
 */
#include "platform/web/WebHaptics.h"

#include <vector>

#include <emscripten/emscripten.h>

#include "platform/web/VibrationPatterns.h"

// clang-format off
// 1 when the browser took the pattern, 0 when it refused or cannot vibrate.
EM_JS(int, hexhold_vibrate, (const int* pattern, int count, int gestured), {
    if (typeof navigator === "undefined" || typeof navigator.vibrate !== "function") return 0;
    var activation = navigator.userActivation;
    if (activation ? !activation.hasBeenActive : !gestured) return 0;
    var ms = [];
    for (var i = 0; i < count; ++i) ms.push(HEAP32[(pattern >> 2) + i]);
    try {
        return navigator.vibrate(ms) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});
// clang-format on

namespace platform {

void WebHaptics::Play(engine::HapticPattern pattern) {
    const std::vector<int>& ms = VibrationFor(pattern);
    // A pattern without durations is not passed on and does not count as accepted.
    if (ms.empty()) {
        return;
    }
    if (hexhold_vibrate(ms.data(), static_cast<int>(ms.size()), gestured_ ? 1 : 0) != 0) {
        ++accepted_;
    }
}

}  // namespace platform
