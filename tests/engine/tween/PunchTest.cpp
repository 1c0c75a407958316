/*
 * Drives punch tweens in small steps and checks how far they swing, when they end and that they
 * return to the exact starting value. The first test punches a plain float under several settings;
 * the second punches a transform after a slide, through the same TweenManager.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"

namespace {

using engine::TweenManager;
using engine::Vec3;

struct PunchCase {
    const char* name;
    float duration;
    int vibrato;
    float elasticity;
    bool crossesBack;  // swings past the start to the other side
};

TEST(Punch, SwingsWithinThePunchAndComesBackExactly) {
    const PunchCase cases[] = {
        {"panel shake", 0.3f, 10, 1.0f, true},
        {"many swings", 1.0f, 30, 0.5f, true},
        {"no elasticity", 0.5f, 10, 0.0f, false},
        // Two swings at least: out and straight back.
        {"below two swings", 0.1f, 1, 1.0f, false},
        {"out-of-range settings", 0.4f, -3, 7.0f, false},
        {"elasticity clamped to 1", 0.4f, 10, 7.0f, true},
    };
    for (const PunchCase& c : cases) {
        SCOPED_TRACE(c.name);
        TweenManager tweens;
        float value = 2.0f;
        int updates = 0;
        int completes = 0;
        float highest = value;
        float lowest = value;
        // The tween reads and writes the local `value` through these lambdas, and OnUpdate samples
        // it after each write to track the extremes.
        engine::Tween punch = tweens
                                  .Punch<float>([&] { return value; }, [&](float v) { value = v; }, 1.0f,
                                                c.duration, c.vibrato, c.elasticity)
                                  .OnUpdate([&] {
                                      ++updates;
                                      highest = std::max(highest, value);
                                      lowest = std::min(lowest, value);
                                  })
                                  .OnComplete([&] { ++completes; });
        // A step of 1 ms samples the first peak closely enough for the 0.01 tolerance below.
        const float step = 0.001f;
        int steps = 0;
        // The cap of 10000 steps, 10 s here, ends the loop if the punch never finishes.
        while (punch.IsActive() && steps < 10000) {
            tweens.Step(step, step);
            ++steps;
        }
        EXPECT_EQ(value, 2.0f);  // exactly where it started
        EXPECT_EQ(completes, 1);
        // Each step gives one update, including the step that completes the punch.
        EXPECT_EQ(updates, steps);
        // The last step may overshoot the duration by up to one step; the extra 0.0001 allows for
        // float rounding.
        EXPECT_NEAR(steps * step, c.duration, 0.0011f);
        EXPECT_NEAR(highest, 3.0f, 0.01f);  // the first swing reaches the full punch
        EXPECT_LE(highest, 3.0f + 1e-5f);
        EXPECT_GE(lowest, 1.0f - 1e-5f);
        if (c.crossesBack) {
            // The value must pass the start of 2.0 by more than 0.1, so rounding noise does not
            // count as a swing back.
            EXPECT_LT(lowest, 1.9f);
        } else {
            EXPECT_GE(lowest, 2.0f - 1e-5f);
        }
    }
}

TEST(Punch, TransformPunchStartsFromWhereTheObjectIsWhenItBegins) {
    engine::Scene scene;
    engine::Transform* panel = scene.CreateGameObject("Panel")->transform();
    TweenManager tweens;
    const Vec3 shown(0.0f, 300.0f, 0.0f);
    // Slide in, then shake vertically around where the slide ended.
    tweens.LocalMove(panel, shown, 0.25f).OnComplete([&] {
        // Created only when the slide completes, so the punch swings around y = 300 and peaks near
        // 350.
        tweens.PunchPosition(panel, Vec3(0.0f, 50.0f, 0.0f), 0.3f, 10, 1.0f);
    });
    // Runs beside the slide on the same panel without stopping it, as it changes the scale and not
    // the position.
    tweens.PunchScale(panel, Vec3(0.2f), 0.2f);
    float highest = 0.0f;
    // 100 steps of 0.01 s outlast the slide and the punch, 0.25 + 0.3 = 0.55 s together.
    for (int i = 0; i < 100; ++i) {
        tweens.Step(0.01f, 0.01f);
        highest = std::max(highest, panel->LocalPosition().y);
        EXPECT_EQ(panel->LocalPosition().x, 0.0f);
    }
    // Steps of 10 ms can miss the top of a swing, so reaching 340 of the possible 350 is enough.
    EXPECT_GT(highest, 340.0f);
    EXPECT_LE(highest, 350.0f + 1e-3f);
    EXPECT_EQ(panel->LocalPosition(), shown);
    EXPECT_EQ(panel->LocalScale(), Vec3(1.0f));
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

}  // namespace
