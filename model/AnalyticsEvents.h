#pragma once
// Every analytics design event the game sends, in one place. Every event carries the value 0.
//   first_game_launch, tutorial_started         first launch only (level loader)
//   level_<L>_started / _completed / _failed    L = PlayerData::levelUI before any advance
//   upgrade_startunits_lvl<n>, upgrade_unitgeneration_lvl<n>, upgrade_gemgeneration_lvl<n>
//                                                n = the new upgrade level
//   tutorial_step<s + 1>_<NAME>                  the tutorial leaves step s (NAME its enumeration name)
//   tutorial_completed                           right after tutorial_step7_naviationZoomOut
#include <cstdint>
#include <string>

#include "model/ETutorState.h"
#include "model/EUpgradeType.h"

class AnalyticsEvents {
  public:
    AnalyticsEvents() = delete;

    static constexpr const char* kFirstGameLaunch = "first_game_launch";
    static constexpr const char* kTutorialStarted = "tutorial_started";
    static constexpr const char* kTutorialCompleted = "tutorial_completed";

    static std::string LevelStarted(std::int32_t levelUI);
    static std::string LevelCompleted(std::int32_t levelUI);
    static std::string LevelFailed(std::int32_t levelUI);
    static std::string UpgradeBought(EUpgradeType type, std::int32_t newLevel);
    static std::string TutorialStepLeft(ETutorState leaving);

    // Sends a design event with the value 0 to the analytics service.
    static void Send(const std::string& name);
};
