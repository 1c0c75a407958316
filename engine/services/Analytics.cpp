/*
 * Records design events in one of two lists, chosen as each arrives by whether the service is
 * initialised; initialising later moves nothing across.
 */
#include "engine/services/Analytics.h"

#include <utility>

namespace engine {

void RecordingAnalytics::DesignEvent(std::string name, float value) {
    (initialized_ ? events_ : dropped_).push_back(AnalyticsEvent{std::move(name), value});
}

std::vector<std::string> RecordingAnalytics::Names() const {
    std::vector<std::string> names;
    names.reserve(events_.size());
    for (const auto& e : events_) {
        names.push_back(e.name);
    }
    return names;
}

// Empties both lists but keeps the initialised state.
void RecordingAnalytics::Clear() {
    events_.clear();
    dropped_.clear();
}

}  // namespace engine
