/*
 * Looks up a fixed list of durations for a haptic pattern and returns it by reference.
 */
#include "platform/web/VibrationPatterns.h"

namespace platform {

const std::vector<int>& VibrationFor(engine::HapticPattern pattern) {
    using engine::HapticPattern;
    // Static, so the returned references stay valid after the call and callers share one copy.
    // This list runs 20 on, 60 off, 30 on: 110 ms.
    static const std::vector<int> kSuccess{20, 60, 30};
    static const std::vector<int> kWarning{40, 80, 40};
    // Three pulses with two 60 ms pauses, 360 ms in all, the longest list here.
    static const std::vector<int> kFailure{60, 60, 60, 60, 120};
    static const std::vector<int> kLight{10};
    static const std::vector<int> kMedium{20};
    static const std::vector<int> kHeavy{35};
    static const std::vector<int> kSoft{25};
    static const std::vector<int> kRigid{12};
    static const std::vector<int> kSelection{8};
    static const std::vector<int> kNone;
    switch (pattern) {
        case HapticPattern::Success:
            return kSuccess;
        case HapticPattern::Warning:
            return kWarning;
        case HapticPattern::Failure:
            return kFailure;
        case HapticPattern::LightImpact:
            return kLight;
        case HapticPattern::MediumImpact:
            return kMedium;
        case HapticPattern::HeavyImpact:
            return kHeavy;
        case HapticPattern::SoftImpact:
            return kSoft;
        case HapticPattern::RigidImpact:
            return kRigid;
        case HapticPattern::Selection:
            return kSelection;
    }
    // Reached by a value that matches no case; the empty list holds no pulse.
    return kNone;
}

}  // namespace platform
