/*
 * Turns a feedback moment into at most one pattern and plays it; the player's setting is tested
 * before the pattern is looked up.
 */
#include "model/HapticSystem.h"

#include "engine/services/Services.h"

void HapticSystem::Haptic(bool hapticState, EHapticType haptic) {
    if (!hapticState) {
        return;
    }
    if (const std::optional<engine::HapticPattern> pattern = PatternOf(haptic)) {
        engine::Services::Haptics().Play(*pattern);
    }
}

std::optional<engine::HapticPattern> HapticSystem::PatternOf(EHapticType haptic) {
    switch (haptic) {
        case EHapticType::win:
            return engine::HapticPattern::Success;
        case EHapticType::fail:
            return engine::HapticPattern::Warning;
        case EHapticType::upgrade:
        case EHapticType::buyHex:
            return engine::HapticPattern::MediumImpact;
        case EHapticType::attackHex:
            return engine::HapticPattern::SoftImpact;
    }
    // The switch has no default, so a value cast from outside the enumeration ends here as an
    // empty optional, which Haptic skips.
    return std::nullopt;
}
