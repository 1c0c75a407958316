#pragma once
// The haptic pattern of each feedback moment. Callers pass PlayerData::hapticState: with it off nothing
// plays.
//   win -> success, fail -> warning, upgrade and buyHex -> medium impact, attackHex -> soft impact.
// A value outside the enumeration plays nothing. The pattern goes to the platform's haptics service
// (engine::Services::Haptics), which decides how each device renders it.
#include <optional>

#include "engine/services/Haptics.h"
#include "model/EHapticType.h"

class HapticSystem {
  public:
    HapticSystem() = delete;

    static void Haptic(bool hapticState, EHapticType haptic);

    // The pattern of a moment; none for a value outside the enumeration.
    static std::optional<engine::HapticPattern> PatternOf(EHapticType haptic);
};
