/*
 * Checks the vibration lists of the web platform, which hold milliseconds on and off in turn:
 * their shape for every pattern, and the order of strength between some of them.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "engine/services/Haptics.h"
#include "platform/web/VibrationPatterns.h"

namespace {

using engine::HapticPattern;
using platform::VibrationFor;

TEST(VibrationPatterns, EveryPatternIsAShortVibrationThatStartsAndEndsOn) {
    for (HapticPattern pattern : engine::AllHapticPatterns()) {
        const std::vector<int>& ms = VibrationFor(pattern);
        // Names the pattern in any failure below, since the loop runs the same checks for each.
        SCOPED_TRACE(std::string(engine::PatternName(pattern)));
        ASSERT_FALSE(ms.empty());
        // Odd length: on, off, on, ... on. A trailing pause would only delay the next pattern.
        EXPECT_EQ(ms.size() % 2, 1u);
        for (int part : ms) {
            EXPECT_GT(part, 0);
        }
        // The sum includes the pauses, so it is the time from first to last pulse.
        EXPECT_LE(std::accumulate(ms.begin(), ms.end(), 0), 500);
    }
}

// Only the first pulse is compared, giving Selection < LightImpact < MediumImpact < HeavyImpact.
TEST(VibrationPatterns, HeavierImpactsVibrateLonger) {
    EXPECT_LT(VibrationFor(HapticPattern::LightImpact)[0], VibrationFor(HapticPattern::MediumImpact)[0]);
    EXPECT_LT(VibrationFor(HapticPattern::MediumImpact)[0], VibrationFor(HapticPattern::HeavyImpact)[0]);
    EXPECT_LT(VibrationFor(HapticPattern::Selection)[0], VibrationFor(HapticPattern::LightImpact)[0]);
}

}  // namespace
