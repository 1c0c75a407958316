#pragma once
// The navigator.vibrate pattern that stands for each haptic pattern: milliseconds, alternately vibrating and
// pausing, starting with a vibration. Kept short, as phones' own feedback is: impacts are one pulse whose
// length grows with their weight, success a quick double pulse, warning and failure longer ones.
#include <vector>

#include "engine/services/Haptics.h"

namespace platform {

const std::vector<int>& VibrationFor(engine::HapticPattern pattern);

}  // namespace platform
