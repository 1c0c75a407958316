/*
 * Tests how a Sequence places tweens, callbacks and intervals on one timeline and plays them as a
 * unit. Children are created through the TweenManager and then handed to the sequence, which from
 * then on drives them alone. Time moves only through Step or StepFrames, so each expected value
 * follows from the steps taken so far. The tests also cover looping, killing, nesting, rejected
 * children and one sequence taking over from another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"
#include "tests/engine/tween/TweenProbe.h"

namespace {

using engine::Ease;
using engine::Sequence;
using engine::Tween;
using engine::TweenManager;
using engine::Vec3;
using hexhold_test::StepFrames;
using hexhold_test::TweenProbe;

// Members are destroyed in reverse order, so `tweens` goes before the scene that owns the
// transforms it moves.
class SequenceTest : public ::testing::Test {
  protected:
    engine::Transform* MakeObject(const char* name) { return scene.CreateGameObject(name)->transform(); }

    engine::Scene scene;
    TweenManager tweens;
};

TEST_F(SequenceTest, AppendAndJoinLayOutAFlight) {
    // Rise while shrinking, then fly to the goal while growing back during the first part of the flight.
    engine::Transform* coin = MakeObject("Coin");
    const Vec3 lift(10.0f, 20.0f, 0.0f);
    const Vec3 goal(100.0f, 200.0f, 0.0f);
    Sequence flight = tweens.NewSequence();
    // Join starts a tween together with the one appended last. The rise and the shrinking fill 0
    // to 0.2 s, the flight 0.2 to 0.6 s, and the growing back 0.2 to 0.4 s.
    flight.Append(tweens.Move(coin, lift, 0.2f).SetEase(Ease::Linear))
        .Join(tweens.Scale(coin, 0.5f, 0.2f).SetEase(Ease::Linear))
        .Append(tweens.Move(coin, goal, 0.4f).SetEase(Ease::Linear))
        .Join(tweens.Scale(coin, 1.0f, 0.2f).SetEase(Ease::Linear));
    int completes = 0;
    flight.OnComplete([&] { ++completes; });
    EXPECT_FLOAT_EQ(flight.Duration(), 0.6f);
    EXPECT_EQ(tweens.ActiveCount(), 1);  // the sequence owns its tweens

    tweens.Step(0.1f, 0.1f);
    EXPECT_EQ(coin->Position(), lift * 0.5f);
    // Half way through the shrinking from 1 to 0.5.
    EXPECT_EQ(coin->LocalScale(), Vec3(0.75f));
    tweens.Step(0.1f, 0.1f);
    EXPECT_EQ(coin->Position(), lift);
    EXPECT_EQ(coin->LocalScale(), Vec3(0.5f));
    tweens.Step(0.2f, 0.2f);
    // The flight starts where the rise ended.
    EXPECT_EQ(coin->Position(), lift + (goal - lift) * 0.5f);
    // At 0.4 s the growing back is done while the flight is only half way.
    EXPECT_EQ(coin->LocalScale(), Vec3(1.0f));
    tweens.Step(0.1f, 0.1f);
    EXPECT_EQ(completes, 0);
    tweens.Step(0.1f, 0.1f);
    EXPECT_EQ(coin->Position(), goal);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(flight.IsActive());
    EXPECT_TRUE(flight.IsComplete());
}

TEST_F(SequenceTest, CallbacksAndCompletionsComeInTimeOrderWhateverTheStep) {
    // The steps range from much finer than any child to 5 s, which passes the whole timeline at
    // once; the log must be the same for all of them.
    for (float step : {0.01f, 0.07f, 0.3f, 5.0f}) {
        SCOPED_TRACE(step);
        TweenManager local;
        std::vector<std::string> log;
        const auto note = [&log](const std::string& entry) {
            return [&log, entry] { log.push_back(entry); };
        };
        TweenProbe a;
        TweenProbe b;
        Sequence s = local.NewSequence();
        s.AppendCallback(note("start"));
        s.Append(a.To(local, 1.0f, 0.2f).OnComplete(note("a done")));
        s.AppendCallback(note("after a"));
        // Inserted inside a's time, b runs from 0.1 to 0.15 s and does not lengthen the sequence:
        // 0.2 + 0.3 gives the 0.5 checked below.
        s.Insert(0.1f, b.To(local, 1.0f, 0.05f).OnComplete(note("b done")));
        // Falls at the moment b begins, so it must be logged before b completes, even when one
        // step covers both.
        s.InsertCallback(0.1f, note("at 0.1"));
        s.AppendInterval(0.3f);
        s.AppendCallback(note("end"));
        s.OnComplete(note("sequence done"));
        EXPECT_FLOAT_EQ(s.Duration(), 0.5f);

        // Two extra frames make up for the division rounding down. With a step of 0.07 that is 7 +
        // 2 = 9 frames, or 0.63 s, and with 5.0 it is 2 frames.
        StepFrames(local, static_cast<int>(0.5f / step) + 2, step);
        EXPECT_EQ(log, (std::vector<std::string>{"start", "at 0.1", "b done", "a done", "after a", "end",
                                                 "sequence done"}));
        EXPECT_EQ(a.value, 1.0f);
        EXPECT_EQ(b.value, 1.0f);
    }
}

TEST_F(SequenceTest, ALongStepReadsStartValuesWhenEachTweenBegins) {
    // b takes over the value half way through a; even in one step it starts from a's value at that moment.
    TweenProbe probe;
    Sequence s = tweens.NewSequence();
    s.Append(probe.To(tweens, 1.0f, 1.0f).SetEase(Ease::Linear));
    float bStart = -1.0f;
    // Records what the first tween has reached at 0.5 s. A step that ran each tween to its end in
    // turn would give 1.0 instead of 0.5.
    s.InsertCallback(0.5f, [&] { bStart = probe.value; });
    s.Insert(0.5f,
             tweens.To<float>([&] { return probe.value; }, [&](float v) { probe.value = v; }, 0.0f, 1.0f));
    // The second tween ends at 0.5 + 1.0 = 1.5 s, so this single step passes the whole sequence.
    tweens.Step(3.0f, 3.0f);
    EXPECT_FLOAT_EQ(bStart, 0.5f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, LoopingSequenceRestartsAndStopsWithItsTarget) {
    // Press, move, release, move back: the pointing hand of a tutorial.
    engine::Transform* hand = MakeObject("Hand");
    const Vec3 start(0.0f);
    const Vec3 end(10.0f, 0.0f, 0.0f);
    Sequence gesture = tweens.NewSequence();
    int loops = 0;
    // One loop lasts 0.2 + 1.0 + 0.1 + 0.3 = 1.6 s, which is 16 steps of 0.1 s. The callback at
    // its end counts finished loops.
    gesture.Append(tweens.Scale(hand, 0.8f, 0.2f))
        .Append(tweens.Move(hand, end, 1.0f))
        .Append(tweens.Scale(hand, 1.0f, 0.1f))
        .Append(tweens.Move(hand, start, 0.3f))
        .AppendCallback([&] { ++loops; })
        .SetLoops(-1);
    // The sequence has no target of its own, so finding or killing it by object has to look at its
    // children.
    EXPECT_EQ(gesture.Target(), nullptr);
    EXPECT_TRUE(tweens.IsTweening(hand));  // through the tweens it holds

    StepFrames(tweens, 16, 0.1f);  // one loop
    EXPECT_EQ(loops, 1);
    EXPECT_EQ(hand->Position(), start);
    EXPECT_EQ(hand->LocalScale(), Vec3(1.0f));
    StepFrames(tweens, 10, 0.1f);  // second loop: pressed, then 0.8 s into the move
    EXPECT_EQ(hand->LocalScale(), Vec3(0.8f));
    EXPECT_GT(hand->Position().x, 5.0f);
    StepFrames(tweens, 6, 0.1f);
    EXPECT_EQ(loops, 2);

    // Stopped by target, in the middle of the third loop, without completing.
    StepFrames(tweens, 5, 0.1f);
    const Vec3 where = hand->Position();
    // Returns 1 because the sequence counts once, not once for each of its four tweens. The third
    // loop is then 0.5 s in, 0.3 s into the first move.
    EXPECT_EQ(tweens.KillTweensOf(hand), 1);
    EXPECT_FALSE(gesture.IsActive());
    EXPECT_FALSE(gesture.IsComplete());
    StepFrames(tweens, 20, 0.1f);
    EXPECT_EQ(hand->Position(), where);
    EXPECT_EQ(loops, 2);
}

TEST_F(SequenceTest, KillCompletingPlaysTheRestAtOnce) {
    TweenProbe a;
    TweenProbe b;
    std::vector<std::string> log;
    Sequence s = tweens.NewSequence();
    s.Append(a.To(tweens, 1.0f, 1.0f))
        .AppendCallback([&] { log.push_back("between"); })
        .Append(b.To(tweens, 2.0f, 1.0f))
        .OnComplete([&] { log.push_back("done"); });
    tweens.Step(0.5f, 0.5f);
    // Finishes a from half way, then runs the callback and all of b, in timeline order, before the
    // sequence's own completion.
    s.Kill(true);
    EXPECT_EQ(a.value, 1.0f);
    EXPECT_EQ(b.value, 2.0f);
    EXPECT_EQ(a.completes, 1);
    EXPECT_EQ(b.completes, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"between", "done"}));
    // Killing a finished sequence again must not repeat its callbacks.
    s.Kill(true);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(SequenceTest, OnlyFreshTweensJoinAndOnlyBeforeTheSequenceStarts) {
    TweenProbe playing;
    Tween started = playing.To(tweens, 1.0f, 1.0f);
    tweens.Step(0.1f, 0.1f);

    TweenProbe held;
    Tween child = held.To(tweens, 1.0f, 0.5f);
    Sequence first = tweens.NewSequence();
    first.Append(child);
    Sequence second = tweens.NewSequence();
    // None of these three calls adds anything, which the duration of 0 confirms. Accepting `child`
    // would let two sequences drive one tween.
    second.Append(child);    // already in a sequence
    second.Append(started);  // already playing on its own
    second.Append(second);   // itself
    EXPECT_EQ(second.Duration(), 0.0f);

    // Tweens in a sequence are driven by it alone.
    child.Kill();
    // Kill on a held tween has no effect; only its sequence can end it.
    EXPECT_TRUE(child.IsActive());
    tweens.Step(0.25f, 0.25f);
    first.Append(tweens.Float(0.0f, 1.0f, 5.0f, nullptr));  // too late: it has started
    EXPECT_FLOAT_EQ(first.Duration(), 0.5f);
    tweens.Step(0.25f, 0.25f);
    EXPECT_EQ(held.value, 1.0f);
    EXPECT_FALSE(child.IsActive());
    EXPECT_TRUE(child.IsComplete());
    EXPECT_FALSE(first.IsActive());
    // The empty sequence completed on its first step; the rejected tween played on its own.
    EXPECT_TRUE(second.IsComplete());
    // `playing` has run 0.1 + 0.25 + 0.25 = 0.6 s of its 1 s, so it has moved but not completed.
    EXPECT_GT(playing.value, 0.0f);
    EXPECT_EQ(playing.completes, 0);
}

TEST_F(SequenceTest, DelayAndNestedSequences) {
    TweenProbe a;
    TweenProbe b;
    Sequence inner = tweens.NewSequence();
    inner.Append(a.To(tweens, 1.0f, 0.2f)).Append(b.To(tweens, 1.0f, 0.2f));
    Sequence outer = tweens.NewSequence();
    int done = 0;
    outer.AppendInterval(0.1f).Append(inner).SetDelay(0.2f).OnComplete([&] { ++done; });
    // The interval of 0.1 and the inner 0.4 add up to 0.5; the delay of 0.2 is not part of the
    // duration.
    EXPECT_FLOAT_EQ(outer.Duration(), 0.5f);
    StepFrames(tweens, 2, 0.1f);  // the delay, then the interval
    EXPECT_EQ(a.updates, 0);
    // From creation, a runs from 0.3 to 0.5 s and b from 0.5 to 0.7 s. These steps update a at its
    // start, middle and end, and the last of them also updates b once, at its start.
    StepFrames(tweens, 3, 0.1f);
    EXPECT_EQ(a.value, 1.0f);
    EXPECT_EQ(a.updates, 3);
    EXPECT_EQ(b.updates, 1);
    StepFrames(tweens, 2, 0.1f);
    EXPECT_EQ(b.value, 1.0f);
    EXPECT_EQ(done, 1);
}

TEST_F(SequenceTest, BounceTakesOverFromTheCurrentScaleAndNeverPassesItsPeak) {
    engine::Transform* panel = MakeObject("Panel");
    float highest = 0.0f;
    const auto bounce = [&] {
        // Without this, an earlier bounce would go on writing the scale alongside the new one.
        tweens.KillTweensOf(panel);
        Sequence s = tweens.NewSequence();
        s.Append(tweens.Scale(panel, 1.3f, 0.1f).OnUpdate([&] {
             highest = std::max(highest, panel->LocalScale().x);
         }))
            .Append(tweens.Scale(panel, 1.0f, 0.1f))
            .OnComplete([this, panel, s]() mutable {
                // Runs while the sequence itself is completing, so killing by target and through
                // the captured handle must both be harmless at that point.
                tweens.KillTweensOf(panel);
                s.Kill();
            });
    };
    bounce();
    tweens.Step(0.05f, 0.05f);
    const float midway = panel->LocalScale().x;
    EXPECT_GT(midway, 1.0f);
    bounce();
    // A step of zero time starts the new sequence without moving it on, which shows the scale it
    // starts from.
    tweens.Step(0.0f, 0.0f);
    EXPECT_EQ(panel->LocalScale().x, midway);  // the second starts where the first was stopped
    // 10 steps of 0.05 s give 0.5 s, well past the 0.2 s of one bounce.
    StepFrames(tweens, 10, 0.05f);
    EXPECT_EQ(panel->LocalScale(), Vec3(1.0f));
    // Starting from `midway` must not push the peak beyond the 1.3 target, however often a bounce
    // is interrupted.
    EXPECT_LE(highest, 1.3f);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

}  // namespace
