/*
 * Checks EvaluateEase against a table of curves: the ends, the midpoint and the handling of
 * progress outside 0 to 1. A second test compares each listed In curve with its Out partner.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Ease;

struct EaseCase {
    Ease ease;
    const char* name;
    float half;  // value at t = 0.5
};

// In and Out values of one family add up to 1, as in 0.125 + 0.875 for cubic, and InOut curves
// give 0.5. Back and Elastic leave the range 0 to 1 on purpose. A curve not listed here is not
// covered by the first test.
const EaseCase kEases[] = {
    {Ease::Linear, "Linear", 0.5f},
    {Ease::InQuad, "InQuad", 0.25f},
    {Ease::OutQuad, "OutQuad", 0.75f},
    {Ease::InOutQuad, "InOutQuad", 0.5f},
    {Ease::InCubic, "InCubic", 0.125f},
    {Ease::OutCubic, "OutCubic", 0.875f},
    {Ease::InOutCubic, "InOutCubic", 0.5f},
    {Ease::InSine, "InSine", 1.0f - std::sqrt(0.5f)},
    {Ease::OutSine, "OutSine", std::sqrt(0.5f)},
    {Ease::InOutSine, "InOutSine", 0.5f},
    {Ease::InBack, "InBack", -0.0876975f},
    {Ease::OutBack, "OutBack", 1.0876975f},
    {Ease::InOutBack, "InOutBack", 0.5f},
    {Ease::InElastic, "InElastic", -0.015625f},
    {Ease::OutElastic, "OutElastic", 1.015625f},
    {Ease::InOutElastic, "InOutElastic", 0.5f},
    {Ease::InBounce, "InBounce", 0.234375f},
    {Ease::OutBounce, "OutBounce", 0.765625f},
    {Ease::InOutBounce, "InOutBounce", 0.5f},
};

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndPassesItsMidpoint) {
    for (const EaseCase& c : kEases) {
        SCOPED_TRACE(c.name);
        // The ends are compared exactly, so that a finished tween lands on its target without
        // rounding error; only the midpoint has a tolerance.
        EXPECT_EQ(engine::EvaluateEase(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(engine::EvaluateEase(c.ease, 1.0f), 1.0f);
        EXPECT_NEAR(engine::EvaluateEase(c.ease, 0.5f), c.half, 1e-5f);
        // Out of range and NaN progress are pinned to the ends.
        EXPECT_EQ(engine::EvaluateEase(c.ease, -0.5f), 0.0f);
        EXPECT_EQ(engine::EvaluateEase(c.ease, 1.5f), 1.0f);
        EXPECT_EQ(engine::EvaluateEase(c.ease, std::nanf("")), 0.0f);
        // Continuous at the ends: no jump onto the pinned values.
        EXPECT_NEAR(engine::EvaluateEase(c.ease, 1e-4f), 0.0f, 0.01f);
        EXPECT_NEAR(engine::EvaluateEase(c.ease, 1.0f - 1e-4f), 1.0f, 0.01f);
    }
}

TEST(Ease, InAndOutMirrorEachOther) {
    const Ease pairs[][2] = {{Ease::InQuad, Ease::OutQuad},       {Ease::InCubic, Ease::OutCubic},
                             {Ease::InSine, Ease::OutSine},       {Ease::InBack, Ease::OutBack},
                             {Ease::InElastic, Ease::OutElastic}, {Ease::InBounce, Ease::OutBounce}};
    for (const auto& pair : pairs) {
        // Samples 0.05, 0.15 and so on up to about 0.95. For InQuad at 0.05, 0.0025 must equal 1 -
        // OutQuad(0.95) = 1 - 0.9975.
        for (float t = 0.05f; t < 1.0f; t += 0.1f) {
            EXPECT_NEAR(engine::EvaluateEase(pair[0], t), 1.0f - engine::EvaluateEase(pair[1], 1.0f - t),
                        1e-5f);
        }
    }
}

}  // namespace
