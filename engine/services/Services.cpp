/*
 * Keeps one shared back end per service in a function-local static, created with a default on
 * first use. The setters swap null for a new default, so the getters can dereference a slot
 * unchecked.
 */
#include "engine/services/Services.h"

#include <utility>

namespace engine {

namespace {

std::shared_ptr<IHaptics>& HapticsSlot() {
    static std::shared_ptr<IHaptics> slot = std::make_shared<NoHaptics>();
    return slot;
}

std::shared_ptr<IAnalytics>& AnalyticsSlot() {
    static std::shared_ptr<IAnalytics> slot = std::make_shared<RecordingAnalytics>(true);
    return slot;
}

}  // namespace

IHaptics& Services::Haptics() {
    return *HapticsSlot();
}

IAnalytics& Services::Analytics() {
    return *AnalyticsSlot();
}

void Services::SetHaptics(std::shared_ptr<IHaptics> haptics) {
    // Assigning releases the slot's share of the previous back end, which may destroy it.
    HapticsSlot() = haptics ? std::move(haptics) : std::make_shared<NoHaptics>();
}

void Services::SetAnalytics(std::shared_ptr<IAnalytics> analytics) {
    AnalyticsSlot() = analytics ? std::move(analytics) : std::make_shared<RecordingAnalytics>(true);
}

void Services::Reset() {
    SetHaptics(nullptr);
    SetAnalytics(nullptr);
}

}  // namespace engine
