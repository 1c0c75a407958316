#pragma once
// The feedback moments that vibrate; HapticSystem maps each to a pattern.
#include <cstdint>

#include "engine/core/Fields.h"

enum class EHapticType : std::int32_t {
    win = 0,
    fail = 1,
    upgrade = 2,
    buyHex = 3,
    attackHex = 4,
};

ENGINE_ENUM(EHapticType, {"win", 0}, {"fail", 1}, {"upgrade", 2}, {"buyHex", 3}, {"attackHex", 4})
