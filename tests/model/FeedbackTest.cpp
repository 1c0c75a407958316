/*
 * Checks the two feedback outputs of the model, haptics and analytics, by installing recording
 * services and comparing what reaches them. HapticSystem and AnalyticsEvents find their service
 * through the shared engine::Services, so each test that installs a recorder must reset the
 * services afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/services/Services.h"
#include "model/AnalyticsEvents.h"
#include "model/HapticSystem.h"

namespace model_test {
namespace {

using engine::HapticPattern;

class HapticSystemTest : public ::testing::Test {
  protected:
    // The test framework constructs a new fixture for every test, so each starts with an empty
    // recorder.
    void SetUp() override { engine::Services::SetHaptics(haptics); }
    void TearDown() override { engine::Services::Reset(); }
    std::shared_ptr<engine::RecordingHaptics> haptics = std::make_shared<engine::RecordingHaptics>();
};

TEST_F(HapticSystemTest, EachMomentPlaysItsPattern) {
    // Six values go in but five patterns are expected: 9 matches no named type and must play
    // nothing. Upgrade and buyHex share the medium impact.
    for (EHapticType type : {EHapticType::win, EHapticType::fail, EHapticType::upgrade, EHapticType::buyHex,
                             EHapticType::attackHex, static_cast<EHapticType>(9)}) {
        HapticSystem::Haptic(true, type);
    }
    EXPECT_EQ(haptics->Played(),
              (std::vector<HapticPattern>{HapticPattern::Success, HapticPattern::Warning,
                                          HapticPattern::MediumImpact, HapticPattern::MediumImpact,
                                          HapticPattern::SoftImpact}));
}

TEST_F(HapticSystemTest, NothingPlaysWhenTheSwitchIsOff) {
    // The values 0 to 4 are the five named types, win to attackHex.
    for (int type = 0; type < 5; ++type) {
        HapticSystem::Haptic(false, static_cast<EHapticType>(type));
    }
    EXPECT_TRUE(haptics->Played().empty());
}

TEST(AnalyticsEventsTest, NamesAreBuiltAsTheServiceExpectsThem) {
    EXPECT_EQ(AnalyticsEvents::LevelStarted(1), "level_1_started");
    EXPECT_EQ(AnalyticsEvents::LevelCompleted(1), "level_1_completed");
    EXPECT_EQ(AnalyticsEvents::LevelFailed(12), "level_12_failed");
    // The type part is not always the enumerator in lower case: startUnits gives "startunits", but
    // unitsGenerationSpeed gives "unitgeneration". The level number is used as passed.
    EXPECT_EQ(AnalyticsEvents::UpgradeBought(EUpgradeType::startUnits, 2), "upgrade_startunits_lvl2");
    EXPECT_EQ(AnalyticsEvents::UpgradeBought(EUpgradeType::unitsGenerationSpeed, 1),
              "upgrade_unitgeneration_lvl1");
    EXPECT_EQ(AnalyticsEvents::UpgradeBought(EUpgradeType::gemsGenerationSpeed, 5),
              "upgrade_gemgeneration_lvl5");
    // The step number is the enumerator's value plus one: installHex is 0 and gives step1,
    // naviationZoomOut is 6 and gives step7. The name is appended with its spelling unchanged.
    EXPECT_EQ(AnalyticsEvents::TutorialStepLeft(ETutorState::installHex), "tutorial_step1_installHex");
    EXPECT_EQ(AnalyticsEvents::TutorialStepLeft(ETutorState::naviationZoomOut),
              "tutorial_step7_naviationZoomOut");
    EXPECT_STREQ(AnalyticsEvents::kFirstGameLaunch, "first_game_launch");
    EXPECT_STREQ(AnalyticsEvents::kTutorialStarted, "tutorial_started");
    EXPECT_STREQ(AnalyticsEvents::kTutorialCompleted, "tutorial_completed");

    auto analytics = std::make_shared<engine::RecordingAnalytics>();
    engine::Services::SetAnalytics(analytics);
    AnalyticsEvents::Send(AnalyticsEvents::LevelStarted(2));
    // An event sent with a name alone is recorded with the value 0.
    EXPECT_EQ(analytics->Events(), (std::vector<engine::AnalyticsEvent>{{"level_2_started", 0.0f}}));
    // This case has no fixture to clean up after it, so it removes its recorder itself.
    engine::Services::Reset();
}

}  // namespace
}  // namespace model_test
