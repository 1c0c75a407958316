/*
 * Builds the names of the game's analytics events and passes them to the analytics service. The
 * naming functions only return text; nothing is sent until the caller hands it to Send.
 */
#include "model/AnalyticsEvents.h"

#include "engine/services/Services.h"

namespace {
std::string Level(std::int32_t levelUI, const char* what) {
    return "level_" + std::to_string(levelUI) + "_" + what;
}
}  // namespace

std::string AnalyticsEvents::LevelStarted(std::int32_t levelUI) {
    return Level(levelUI, "started");
}

std::string AnalyticsEvents::LevelCompleted(std::int32_t levelUI) {
    return Level(levelUI, "completed");
}

std::string AnalyticsEvents::LevelFailed(std::int32_t levelUI) {
    return Level(levelUI, "failed");
}

std::string AnalyticsEvents::UpgradeBought(EUpgradeType type, std::int32_t newLevel) {
    const char* track = "";
    switch (type) {
        case EUpgradeType::startUnits:
            track = "upgrade_startunits_lvl";
            break;
        case EUpgradeType::unitsGenerationSpeed:
            track = "upgrade_unitgeneration_lvl";
            break;
        case EUpgradeType::gemsGenerationSpeed:
            track = "upgrade_gemgeneration_lvl";
            break;
    }
    // The level is appended without a separator: startUnits at level 3 gives
    // upgrade_startunits_lvl3.
    return track + std::to_string(newLevel);
}

std::string AnalyticsEvents::TutorialStepLeft(ETutorState leaving) {
    const auto step = static_cast<std::int32_t>(leaving);
    const char* name = engine::EnumTraits<ETutorState>::Info().NameOf(step);
    // Steps count from 1 in the event name, from 0 in the enumeration: attack (2) gives
    // tutorial_step3_attack. A value without an enumeration name is written as its number, so 9
    // would give tutorial_step10_9.
    return "tutorial_step" + std::to_string(step + 1) + "_" + (name != nullptr ? name : std::to_string(step));
}

void AnalyticsEvents::Send(const std::string& name) {
    engine::Services::Analytics().DesignEvent(name, 0.0f);
}
