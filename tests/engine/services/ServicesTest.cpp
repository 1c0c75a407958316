/*
 * Checks the text names of haptic patterns and the process-wide registry of haptics and analytics
 * services. The service test installs recorders, sends calls through Services and reads the
 * results from its own pointers to them. Since the registry is shared state, that test resets it
 * at both ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/Services.h"

namespace hexhold_test {
namespace {

using engine::HapticPattern;

TEST(Haptics, PatternNamesAreStableLowerCaseAndRoundTrip) {
    const std::vector<std::pair<HapticPattern, std::string>> expected = {
        {HapticPattern::Success, "success"},
        {HapticPattern::Warning, "warning"},
        {HapticPattern::Failure, "failure"},
        {HapticPattern::LightImpact, "light_impact"},
        {HapticPattern::MediumImpact, "medium_impact"},
        {HapticPattern::HeavyImpact, "heavy_impact"},
        {HapticPattern::SoftImpact, "soft_impact"},
        {HapticPattern::RigidImpact, "rigid_impact"},
        {HapticPattern::Selection, "selection"},
    };
    // A pattern added to the engine without a row in this table fails here, so its name cannot go
    // unchecked.
    ASSERT_EQ(engine::AllHapticPatterns().size(), expected.size());
    for (const auto& [pattern, name] : expected) {
        EXPECT_EQ(engine::PatternName(pattern), name);
        EXPECT_EQ(engine::PatternFromName(name), pattern);
    }
    // 99 matches no enumerator; the lookup must still return a name for it instead of failing.
    EXPECT_EQ(engine::PatternName(static_cast<HapticPattern>(99)), "unknown");
    EXPECT_EQ(engine::PatternFromName("Success"), std::nullopt) << "names are exact";
}

TEST(Services, DefaultsSettersAndRecorders) {
    // Clears what an earlier test may have installed, so the default services are really what is
    // checked next.
    engine::Services::Reset();
    // Defaults: haptics play nothing, analytics are received by a ready recorder.
    EXPECT_NO_THROW(engine::Services::Haptics().Play(HapticPattern::Success));
    EXPECT_TRUE(engine::Services::Analytics().IsInitialized());

    // The test keeps its own shared pointers, so both recorders can still be read after Services
    // has let go of them.
    auto haptics = std::make_shared<engine::RecordingHaptics>();
    // Passing false makes the recorder start uninitialized, as the check below confirms.
    auto analytics = std::make_shared<engine::RecordingAnalytics>(false);
    engine::Services::SetHaptics(haptics);
    engine::Services::SetAnalytics(analytics);
    engine::Services::Haptics().Play(HapticPattern::MediumImpact);
    engine::Services::Haptics().Play(HapticPattern::SoftImpact);
    EXPECT_EQ(haptics->Played(),
              (std::vector<HapticPattern>{HapticPattern::MediumImpact, HapticPattern::SoftImpact}));

    // A service that comes up late: what was sent before is not received, and the recorder says so.
    EXPECT_FALSE(engine::Services::Analytics().IsInitialized());
    engine::Services::Analytics().DesignEvent("too_early", 0.0f);
    // Initializing does not replay earlier events: "too_early" stays in Dropped() and only the
    // later event reaches Names().
    analytics->Initialize();
    engine::Services::Analytics().DesignEvent("level_1_started", 0.0f);
    EXPECT_EQ(analytics->Names(), (std::vector<std::string>{"level_1_started"}));
    EXPECT_EQ(analytics->Dropped(), (std::vector<engine::AnalyticsEvent>{{"too_early", 0.0f}}));

    engine::Services::SetHaptics(nullptr);
    engine::Services::Haptics().Play(HapticPattern::Failure);
    EXPECT_EQ(haptics->Played().size(), 2u) << "null puts the silent default back";
    engine::Services::Reset();
    EXPECT_TRUE(engine::Services::Analytics().IsInitialized());
    // Two events were sent, but only the one after Initialize counts. Reset replaces the service
    // and leaves this recorder's contents alone.
    EXPECT_EQ(analytics->Events().size(), 1u);
}

}  // namespace
}  // namespace hexhold_test
