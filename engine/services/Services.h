#pragma once
// The haptics and analytics back ends the game talks to. Until the platform sets its own, haptics play
// nothing and analytics go to an initialised RecordingAnalytics. Fetch the service at each use rather than
// keeping the reference: a setter replaces the back end (the registry keeps the new one alive). Main thread
// only.
#include <memory>

#include "engine/services/Analytics.h"
#include "engine/services/Haptics.h"

namespace engine {

class Services {
  public:
    Services() = delete;

    static IHaptics& Haptics();
    static IAnalytics& Analytics();

    // Null puts the default back.
    static void SetHaptics(std::shared_ptr<IHaptics> haptics);
    static void SetAnalytics(std::shared_ptr<IAnalytics> analytics);
    // Both defaults again (a fresh recorder).
    static void Reset();
};

}  // namespace engine
