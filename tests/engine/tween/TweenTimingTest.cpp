/*
 * Checks when tweens start, update, loop and complete, and which values they write on the way.
 * Step takes the game time first and the real time second, and the tests pass small fixed amounts
 * so that the expected value of a step can be worked out by hand. Values come back through a
 * TweenProbe, captured variables or real transforms. Where the arithmetic should be plain, the
 * tests choose the linear ease in place of the default one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"
#include "tests/engine/tween/TweenProbe.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::TweenManager;
using engine::Vec3;
using hexhold_test::StepFrames;
using hexhold_test::TweenProbe;

// Half time tells the eases apart: out-quad gives 1 - 0.5 * 0.5 = 0.75, where linear would give
// 0.5 and in-quad 0.25.
TEST(TweenTiming, DefaultEaseIsOutQuad) {
    TweenManager tweens;
    TweenProbe probe;
    probe.To(tweens, 1.0f, 1.0f);
    tweens.Step(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(probe.value, 0.75f);
}

struct StepCase {
    const char* name;
    float duration;
    float delay;
    float deltaTime;
    int lastStep;  // the step on which the tween completes
    // Counts the completing step as well, but not the steps spent wholly inside the delay. With a
    // delay of 0.3 and steps of 0.1, steps 1 and 2 are silent and steps 3, 4 and 5 update, which
    // makes 3.
    int updates;
};

TEST(TweenTiming, CompletesOnTheStepWhereItsTimeIsReached) {
    const StepCase cases[] = {
        {"whole steps", 1.0f, 0.0f, 0.25f, 4, 4},
        // 0.1f three times sums to a hair under 0.3f.
        {"float sums", 0.3f, 0.0f, 0.1f, 3, 3},
        {"sixtieths", 0.3f, 0.0f, 1.0f / 60.0f, 18, 18},
        {"overshoot", 1.0f, 0.0f, 0.4f, 3, 3},
        {"zero duration", 0.0f, 0.0f, 0.1f, 1, 1},
        {"zero duration, paused time", 0.0f, 0.0f, 0.0f, 1, 1},
        // The delay's steps set nothing; the step that ends the delay sets the start value.
        {"delay", 0.2f, 0.3f, 0.1f, 5, 3},
        {"delay overshoot", 0.2f, 0.25f, 0.1f, 5, 3},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        TweenManager tweens;
        TweenProbe probe;
        // From a start of 0, start + (end - start) lands on the end without rounding. From 0.1 it
        // need not, so the exact comparison below has something to catch.
        probe.value = 0.1f;
        engine::Tween tween = probe.To(tweens, 0.7f, c.duration).SetDelay(c.delay);
        // Each step before the last must leave the tween running and short of its end. For the
        // zero-duration cases the loop does not run, as the first step completes them.
        for (int step = 1; step < c.lastStep; ++step) {
            tweens.Step(c.deltaTime, c.deltaTime);
            ASSERT_TRUE(tween.IsActive()) << "step " << step;
            ASSERT_NE(probe.value, 0.7f) << "step " << step;
            ASSERT_EQ(probe.completes, 0);
        }
        tweens.Step(c.deltaTime, c.deltaTime);
        EXPECT_EQ(probe.value, 0.7f);  // exactly, not within rounding
        EXPECT_EQ(probe.updates, c.updates);
        EXPECT_EQ(probe.completes, 1);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_TRUE(tween.IsComplete());

        // More steps after the end must neither write the value nor call back again.
        StepFrames(tweens, 3, c.deltaTime);
        EXPECT_EQ(probe.updates, c.updates);
        EXPECT_EQ(probe.completes, 1);
        EXPECT_EQ(tweens.ActiveCount(), 0);
    }
}

TEST(TweenTiming, OnCompleteRunsAfterTheLastUpdate) {
    TweenManager tweens;
    std::vector<float> seen;
    float value = 0.0f;
    tweens.To<float>([&] { return value; }, [&](float v) { value = v; }, 2.0f, 0.2f)
        .SetEase(Ease::Linear)
        .OnUpdate([&] { seen.push_back(value); })
        .OnComplete([&] { seen.push_back(-1.0f); });
    // The value goes from 0 to 2 over 0.2 s, so the steps record 1 and 2; the -1 marks where the
    // completion falls among them.
    StepFrames(tweens, 2, 0.1f);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FLOAT_EQ(seen[0], 1.0f);
    EXPECT_EQ(seen[1], 2.0f);
    EXPECT_EQ(seen[2], -1.0f);
}

TEST(TweenTiming, StartValueIsReadWhenTheDelayEnds) {
    TweenManager tweens;
    TweenProbe probe;
    probe.To(tweens, 10.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    tweens.Step(0.25f, 0.25f);
    EXPECT_EQ(probe.value, 0.0f);
    // The delay ends exactly on the next step, which reads 6 as the start. Half of the duration
    // later the value is 6 + (10 - 6) * 0.5 = 8; a start read at creation would have given 5.
    probe.value = 6.0f;  // someone else moves the value while the tween waits
    tweens.Step(0.25f, 0.25f);
    EXPECT_EQ(probe.value, 6.0f);
    tweens.Step(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(probe.value, 8.0f);
}

TEST(TweenTiming, GameTimeByDefaultRealTimeWhenAsked) {
    TweenManager tweens;
    TweenProbe game;
    TweenProbe real;
    game.To(tweens, 1.0f, 0.5f);
    // SetUpdate(true) puts this tween on the second argument of Step; the other one stays on the
    // first.
    real.To(tweens, 1.0f, 0.5f).SetUpdate(true);
    // Game time paused: only the real-time tween moves.
    tweens.Step(0.0f, 0.25f);
    tweens.Step(0.0f, 0.25f);
    EXPECT_EQ(real.value, 1.0f);
    EXPECT_EQ(real.completes, 1);
    EXPECT_EQ(game.value, 0.0f);
    EXPECT_EQ(game.completes, 0);
    // Negative and non-finite deltas count as no time.
    tweens.Step(-1.0f, -1.0f);
    tweens.Step(std::numeric_limits<float>::infinity(), std::nanf(""));
    EXPECT_EQ(game.value, 0.0f);
    // The game tween needs its full 0.5 s here, so reaching 1 exactly shows that the bad deltas
    // neither advanced it nor spoiled its clock. Real time stands still meanwhile without holding
    // it back.
    tweens.Step(0.5f, 0.0f);
    EXPECT_EQ(game.value, 1.0f);
}

TEST(TweenTiming, LoopsRestartOrYoyo) {
    struct LoopCase {
        const char* name;
        int count;
        LoopType type;
        // On the border between two loops the value belongs to the next one: restart shows 0 at 1
        // s, not 1. The last loop has no next one and keeps its end, 1 for restart and 0 for the
        // way back of a yoyo. The fifth value checks that nothing moves afterwards.
        std::vector<float> values;  // after each 0.5 s step of a 1 s linear tween from 0 to 1
        int completeStep;           // 0: never
    };
    const LoopCase cases[] = {
        {"restart", 2, LoopType::Restart, {0.5f, 0.0f, 0.5f, 1.0f, 1.0f}, 4},
        {"yoyo", 2, LoopType::Yoyo, {0.5f, 1.0f, 0.5f, 0.0f, 0.0f}, 4},
        {"forever", -1, LoopType::Restart, {0.5f, 0.0f, 0.5f, 0.0f, 0.5f}, 0},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        TweenManager tweens;
        TweenProbe probe;
        engine::Tween tween = probe.To(tweens, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.count, c.type);
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            tweens.Step(0.5f, 0.5f);
            EXPECT_FLOAT_EQ(probe.value, c.values[i]) << "step " << i + 1;
            // Steps count from 1 while i counts from 0. The expected count is 1 from the
            // completing step onwards and stays 0 for the endless case.
            EXPECT_EQ(probe.completes,
                      c.completeStep != 0 && static_cast<int>(i) + 1 >= c.completeStep ? 1 : 0);
        }
        EXPECT_EQ(tween.IsActive(), c.completeStep == 0);
    }
}

TEST(TweenTiming, KillCompletingEndsTheCurrentLoopOfAnEndlessTween) {
    TweenManager tweens;
    TweenProbe probe;
    engine::Tween tween = probe.To(tweens, 1.0f, 1.0f).SetLoops(-1, LoopType::Yoyo);
    StepFrames(tweens, 3, 0.5f);  // half way back on the second loop
    // An endless tween has no final end, so completing takes the end of the loop it is in; on the
    // first loop that would be 1.
    tween.Kill(true);
    EXPECT_EQ(probe.value, 0.0f);  // the end of a return leg is the start value
    EXPECT_EQ(probe.completes, 1);
    EXPECT_FALSE(tween.IsActive());
}

TEST(TweenTiming, TransformTweensMoveScaleAndTargetTheirTransform) {
    engine::Scene scene;
    engine::GameObject* parent = scene.CreateGameObject("Parent");
    // Offset and scale differ from the defaults so that a world position and a local one cannot be
    // mistaken for each other.
    parent->transform()->SetLocalPosition(Vec3(10.0f, 0.0f, 0.0f));
    parent->transform()->SetLocalScale(Vec3(2.0f));
    engine::Transform* child = scene.CreateGameObject("Child", parent->transform())->transform();
    engine::Transform* other = scene.CreateGameObject("Other")->transform();

    TweenManager tweens;
    engine::Tween move = tweens.Move(child, Vec3(20.0f, 4.0f, 0.0f), 0.5f);
    engine::Tween scale = tweens.Scale(child, 0.5f, 0.5f).SetEase(Ease::Linear);
    // Half as long as the other two, so it finishes on the first step while they are half way.
    engine::Tween local = tweens.LocalMove(other, Vec3(1.0f, 2.0f, 3.0f), 0.25f);
    EXPECT_EQ(move.Target(), child);
    EXPECT_EQ(scale.Target(), child);
    EXPECT_EQ(local.Target(), other);
    EXPECT_TRUE(tweens.IsTweening(child));

    tweens.Step(0.25f, 0.25f);
    EXPECT_EQ(other->LocalPosition(), Vec3(1.0f, 2.0f, 3.0f));
    // Scale works on the local scale: from 1 to 0.5, half way is 0.75, with the parent's scale of
    // 2 left out of it.
    EXPECT_EQ(child->LocalScale(), Vec3(0.75f));
    tweens.Step(0.25f, 0.25f);
    // World space: the parent's offset and scale are undone.
    EXPECT_NEAR(child->Position().x, 20.0f, 1e-4f);
    EXPECT_NEAR(child->Position().y, 4.0f, 1e-4f);
    // The local position behind world x = 20 is (20 - 10) / 2 = 5.
    EXPECT_NEAR(child->LocalPosition().x, 5.0f, 1e-4f);
    EXPECT_EQ(child->LocalScale(), Vec3(0.5f));
    EXPECT_FALSE(tweens.IsTweening(child));

    // Null transforms give empty handles that are safe to use.
    engine::Tween none =
        tweens.Move(nullptr, Vec3(1.0f), 1.0f).SetEase(Ease::InQuad).OnComplete([] { FAIL(); });
    EXPECT_FALSE(none.IsActive());
    // Even a completing kill must not reach the failing callback, since the empty handle did not
    // keep it.
    none.Kill(true);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST(TweenTiming, GenericAccessorsTweenVectorsAndColours) {
    TweenManager tweens;
    engine::Vec2 anchored(0.0f, -100.0f);
    engine::Color tint(1.0f, 1.0f, 1.0f, 0.0f);
    tweens
        .To<engine::Vec2>([&] { return anchored; }, [&](engine::Vec2 v) { anchored = v; },
                          engine::Vec2(0.0f, 100.0f), 1.0f)
        .SetEase(Ease::Linear);
    // The value type is deduced here, while the Vec2 call above names it.
    tweens
        .To([&] { return tint; }, [&](engine::Color c) { tint = c; }, engine::Color(1.0f, 0.0f, 0.0f, 1.0f),
            1.0f)
        .SetEase(Ease::Linear);
    std::vector<float> floats;
    // Float is given its start value and has no getter. The 4 is not among the recorded values,
    // because the first step already lands half way, at 0.
    tweens.Float(4.0f, -4.0f, 1.0f, [&](float v) { floats.push_back(v); }).SetEase(Ease::Linear);
    tweens.Step(0.5f, 0.5f);
    EXPECT_EQ(anchored, engine::Vec2(0.0f, 0.0f));
    // Channels blend separately: red stays at 1, green and blue fall from 1 to 0.5, and alpha
    // rises from 0 to 0.5.
    EXPECT_EQ(tint, engine::Color(1.0f, 0.5f, 0.5f, 0.5f));
    tweens.Step(0.5f, 0.5f);
    EXPECT_EQ(anchored, engine::Vec2(0.0f, 100.0f));
    EXPECT_EQ(floats, (std::vector<float>{0.0f, -4.0f}));
}

}  // namespace
