/*
 * Checks how tweens and sequences end: killed outright, left without a living target, stopped or
 * broken by a callback, or outlived by their handles. The tests start tweens on a TweenManager,
 * move time forward by calling Step by hand, then read the values, the callback counts and the
 * handles. The order in which tweens are made, objects destroyed and steps taken therefore decides
 * the results. Probe tweens call back through the probe's address, so a probe has to outlive the
 * steps that run its tweens.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"
#include "tests/engine/tween/TweenProbe.h"

namespace {

using engine::Sequence;
using engine::Tween;
using engine::TweenManager;
using engine::Vec3;
using hexhold_test::StepFrames;
using hexhold_test::TweenProbe;

class TweenLifetime : public ::testing::Test {
  protected:
    engine::Transform* MakeObject(const char* name) { return scene.CreateGameObject(name)->transform(); }
    // Destroys the object and frees its memory at once, as the end of a frame does.
    void DestroyAndFree(engine::Transform* transform) {
        // The pointer passed in dangles once all three calls are done, so a caller must not read
        // through it again.
        scene.Destroy(transform->gameObject());
        scene.ProcessPendingDestroys();
        scene.CollectGarbage();
    }

    engine::Scene scene;
    // Declared after the scene, so it is destroyed first, while the scene its tweens point into
    // still exists.
    TweenManager tweens;
};

TEST_F(TweenLifetime, KillLeavesTheValueWhereItIsAndSkipsOnComplete) {
    TweenProbe probe;
    Tween tween = probe.To(tweens, 1.0f, 1.0f);
    tweens.Step(0.5f, 0.5f);
    tween.Kill();
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(tween.IsComplete());
    StepFrames(tweens, 3, 0.5f);
    tween.Kill(true);  // already stopped: nothing
    // The default ease gives 1 - (1 - 0.5)^2 = 0.75 at half time, and the three later steps must
    // not move the value on.
    EXPECT_FLOAT_EQ(probe.value, 0.75f);
    EXPECT_EQ(probe.updates, 1);
    EXPECT_EQ(probe.completes, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenLifetime, KillCompletingJumpsToTheEndEvenBeforeTheFirstStep) {
    TweenProbe probe;
    probe.value = 3.0f;
    Tween tween = probe.To(tweens, 1.0f, 1.0f).SetDelay(5.0f);
    // Completing skips the whole 5 s delay and writes the end value at once, with one update and
    // one completion, although Step has not run yet.
    tween.Kill(true);
    EXPECT_EQ(probe.value, 1.0f);
    EXPECT_EQ(probe.updates, 1);
    EXPECT_EQ(probe.completes, 1);
    EXPECT_TRUE(tween.IsComplete());
    tween.Kill(true);
    tweens.Step(1.0f, 1.0f);
    EXPECT_EQ(probe.completes, 1);
}

TEST_F(TweenLifetime, KillTweensOfStopsEverythingOnThatTargetOnly) {
    engine::Transform* a = MakeObject("A");
    engine::Transform* b = MakeObject("B");
    float tracked = 0.0f;
    int completes = 0;
    const auto count = [&] { ++completes; };
    tweens.Move(a, Vec3(10.0f), 1.0f).OnComplete(count);
    // A getter/setter tween has no object of its own to be found by; SetTarget is what ties it to
    // a.
    tweens.To<float>([&] { return tracked; }, [&](float v) { tracked = v; }, 1.0f, 1.0f)
        .SetTarget(a)
        .OnComplete(count);
    Sequence holding = tweens.NewSequence();
    // At 0.5 s the scale of b is running and the scale of a still waits its turn, yet that waiting
    // member is enough for a kill on a to stop the whole sequence.
    holding.Append(tweens.Scale(b, 2.0f, 1.0f)).Append(tweens.Scale(a, 2.0f, 1.0f)).OnComplete(count);
    Tween onB = tweens.Move(b, Vec3(5.0f), 1.0f);
    tweens.Step(0.5f, 0.5f);
    const Vec3 aWhere = a->Position();

    // Three are counted: the move, the float tied to a, and the sequence, which counts once
    // however many members it has.
    EXPECT_EQ(tweens.KillTweensOf(a), 3);
    EXPECT_FALSE(holding.IsActive());
    EXPECT_TRUE(onB.IsActive());
    EXPECT_FALSE(tweens.IsTweening(a));
    EXPECT_EQ(tweens.KillTweensOf(a), 0);
    EXPECT_EQ(tweens.KillTweensOf(nullptr), 0);
    // Two more seconds would finish the killed tweens if they still ran; onB does finish, which
    // shows that the manager kept stepping.
    StepFrames(tweens, 4, 0.5f);
    EXPECT_EQ(a->Position(), aWhere);
    EXPECT_FLOAT_EQ(tracked, 0.75f);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(b->Position(), Vec3(5.0f));
}

TEST_F(TweenLifetime, KillTweensOfCompletingSetsEndValuesAndCallsBack) {
    engine::Transform* a = MakeObject("A");
    int completes = 0;
    tweens.Move(a, Vec3(10.0f), 1.0f).OnComplete([&] { ++completes; });
    Sequence s = tweens.NewSequence();
    s.Append(tweens.Scale(a, 2.0f, 1.0f)).OnComplete([&] { ++completes; });
    tweens.Step(0.25f, 0.25f);
    // Only a quarter of the time has passed, so the end values and both completions below can come
    // only from this call. The scale is counted through its sequence, not a second time by itself.
    EXPECT_EQ(tweens.KillTweensOf(a, true), 2);
    EXPECT_EQ(a->Position(), Vec3(10.0f));
    EXPECT_EQ(a->LocalScale(), Vec3(2.0f));
    EXPECT_EQ(completes, 2);
}

TEST_F(TweenLifetime, DestroyedTargetsEndTheirTweensQuietly) {
    engine::Transform* gone = MakeObject("Gone");
    engine::Transform* freed = MakeObject("Freed");
    engine::Transform* inSequence = MakeObject("InSequence");
    engine::Transform* stays = MakeObject("Stays");
    int calls = 0;
    const auto call = [&] { ++calls; };
    Tween onGone = tweens.Move(gone, Vec3(1.0f), 1.0f).OnUpdate(call).OnComplete(call);
    Tween onFreed = tweens.Scale(freed, 2.0f, 1.0f).OnUpdate(call).OnComplete(call);
    float value = 0.0f;
    tweens.To<float>([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
        .SetTarget(gone)
        .OnUpdate(call);
    Sequence s = tweens.NewSequence();
    // The first move has a living target and the second does not. The sequence is judged as a
    // whole, so the dead target ends it before the first move runs.
    s.Append(tweens.Move(stays, Vec3(1.0f), 0.5f))
        .Append(tweens.Move(inSequence, Vec3(1.0f), 0.5f))
        .OnComplete(call);

    scene.DestroyImmediate(gone->gameObject());  // dead, memory kept until the end of the frame
    DestroyAndFree(freed);
    DestroyAndFree(inSequence);  // not yet reached by the sequence
    StepFrames(tweens, 4, 0.5f);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(onGone.IsActive());
    EXPECT_FALSE(onGone.IsComplete());
    EXPECT_FALSE(onFreed.IsActive());
    EXPECT_FALSE(s.IsActive());
    // The handle was made with a real transform but answers null once that object is dead, even
    // while its memory is still held.
    EXPECT_EQ(onGone.Target(), nullptr);
    EXPECT_EQ(value, 0.0f);
    // A running sequence would have carried this transform to 1 in the first 0.5 s step.
    EXPECT_EQ(stays->Position(), Vec3(0.0f));
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenLifetime, ATargetDestroyedByACallbackMidStepIsNeverTouched) {
    engine::Transform* coin = MakeObject("Coin");
    int completes = 0;
    Sequence s = tweens.NewSequence();
    // The callback at time 0 and the 0.1 s move both fall inside the single 1 s step, so a check
    // of targets made once at the start of Step would come too early.
    s.AppendCallback([&] { DestroyAndFree(coin); })
        .Append(tweens.Move(coin, Vec3(1.0f), 0.1f))
        .OnComplete([&] { ++completes; });
    tweens.Step(1.0f, 1.0f);  // under the sanitizer, a write to the freed coin would fail here
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenLifetime, HandlesStaySafeAfterTheTweenEndsAndAfterTheManager) {
    Tween empty;
    Sequence emptySequence;
    EXPECT_FALSE(empty.IsActive());
    empty.Kill(true);
    // Calls on an empty sequence still chain but store nothing, so the failing callback is dropped
    // and even a completing kill does not run it.
    emptySequence.Append(empty).AppendCallback([] { FAIL(); }).Kill(true);
    EXPECT_EQ(empty.Target(), nullptr);

    TweenProbe probe;
    Tween done;
    Sequence sequence;
    {
        TweenManager own;
        done = probe.To(own, 1.0f, 0.1f);
        sequence = own.NewSequence();
        // With a null setter this float writes nowhere and only takes up time; at 10 s long it is
        // still running when its manager is destroyed.
        sequence.Append(own.Float(0.0f, 1.0f, 10.0f, nullptr));
        own.Step(0.1f, 0.1f);
        EXPECT_TRUE(done.IsComplete());
        // Using a finished tween's handle changes nothing.
        done.Kill(true);
        done.SetDelay(1.0f).OnComplete([] { FAIL(); });
        EXPECT_EQ(probe.completes, 1);
    }
    // The manager is gone: what it still ran was killed, and the handles still answer.
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_FALSE(sequence.IsComplete());
    sequence.Kill(true);
    EXPECT_TRUE(done.IsComplete());
}

TEST_F(TweenLifetime, CallbacksAreReleasedOnceTheTweenIsOver) {
    auto captured = std::make_shared<int>(0);
    TweenProbe probe;
    // The lambda holds a second reference to the counter, so the count can return to one only when
    // the finished tween lets go of its callback.
    Tween tween = probe.To(tweens, 1.0f, 0.1f).OnUpdate([captured] { ++*captured; });
    tweens.Step(0.1f, 0.1f);
    EXPECT_EQ(*captured, 1);
    EXPECT_EQ(captured.use_count(), 1);  // the handle alone does not keep what the callback held
}

TEST_F(TweenLifetime, TweensMadeByCallbacksStartOnTheNextStep) {
    TweenProbe first;
    TweenProbe second;
    // The completion runs in the middle of a Step. The tween it makes must not share in that
    // step's 0.1 s, or it would be half done too early.
    first.To(tweens, 1.0f, 0.1f).OnComplete([&] {
        second.To(tweens, 1.0f, 0.2f).SetEase(engine::Ease::Linear);
    });
    tweens.Step(0.1f, 0.1f);
    EXPECT_EQ(first.value, 1.0f);
    EXPECT_EQ(second.updates, 0);
    EXPECT_EQ(tweens.ActiveCount(), 1);
    tweens.Step(0.1f, 0.1f);
    EXPECT_FLOAT_EQ(second.value, 0.5f);
}

TEST_F(TweenLifetime, CallbacksMayKillTweensBeforeAndAfterThemselves) {
    TweenProbe a;
    TweenProbe b;
    TweenProbe c;
    Tween ta = a.To(tweens, 1.0f, 1.0f);
    // Both handles exist before the lambda so that it can capture them by reference; tc is filled
    // in before the first Step runs the lambda.
    Tween tb;
    Tween tc;
    tb = b.To(tweens, 1.0f, 1.0f).OnUpdate([&] {
        // This OnUpdate replaces the one the probe installed, so the count has to be kept here;
        // one step gives exactly 1.
        ++b.updates;
        ta.Kill();  // already stepped this frame
        tc.Kill();  // not yet
    });
    tc = c.To(tweens, 1.0f, 1.0f);
    tweens.Step(0.5f, 0.5f);
    EXPECT_EQ(a.updates, 1);
    EXPECT_EQ(b.updates, 1);
    EXPECT_EQ(c.updates, 0);
    EXPECT_EQ(c.value, 0.0f);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tc.IsActive());
    EXPECT_TRUE(tb.IsActive());
}

TEST_F(TweenLifetime, ACallbackMayStopOrCompleteItsOwnTween) {
    engine::Transform* panel = MakeObject("Panel");
    // Stopping its own target from inside its update: stays put, no completion.
    int stoppedCompletes = 0;
    // The update runs after the value is written, so the panel has already moved part of the way
    // when the kill holds it there.
    tweens.Move(panel, Vec3(4.0f), 1.0f).OnUpdate([&] { tweens.KillTweensOf(panel); }).OnComplete([&] {
        ++stoppedCompletes;
    });
    // Completing itself from inside its update: ends once, at its end value.
    TweenProbe self;
    Tween selfTween;
    selfTween = self.To(tweens, 8.0f, 1.0f).OnUpdate([&] {
        ++self.updates;
        // The kill comes from inside the tween's own update, so the step that is still under way
        // must not complete it a second time.
        selfTween.Kill(true);
    });
    // Completing by target from inside a sequence's own callback.
    engine::Transform* coin = MakeObject("Coin");
    int sequenceCompletes = 0;
    Sequence s = tweens.NewSequence();
    s.Append(tweens.Move(coin, Vec3(1.0f), 0.2f))
        .AppendCallback([&] { tweens.KillTweensOf(coin, true); })
        .Append(tweens.Move(coin, Vec3(2.0f), 0.2f))
        .OnComplete([&] { ++sequenceCompletes; });

    tweens.Step(0.25f, 0.25f);
    EXPECT_FALSE(tweens.IsTweening(panel));
    EXPECT_EQ(stoppedCompletes, 0);
    EXPECT_EQ(self.value, 8.0f);
    EXPECT_EQ(self.completes, 1);
    EXPECT_EQ(coin->Position(), Vec3(2.0f));
    EXPECT_EQ(sequenceCompletes, 1);
    StepFrames(tweens, 4, 0.25f);
    EXPECT_LT(panel->Position().x, 4.0f);
    EXPECT_EQ(self.completes, 1);
    EXPECT_EQ(sequenceCompletes, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenLifetime, AThrowingCallbackStopsOnlyItsTween) {
    TweenProbe before;
    TweenProbe after;
    before.To(tweens, 1.0f, 1.0f);
    Tween thrower =
        tweens.Float(0.0f, 1.0f, 1.0f, nullptr).OnUpdate([] { throw std::runtime_error("broken"); });
    after.To(tweens, 1.0f, 1.0f);
    // The exception leaves Step only after the other tweens have had their turn, which is why the
    // probe made after the thrower also counts an update.
    EXPECT_THROW(tweens.Step(0.5f, 0.5f), std::runtime_error);
    EXPECT_EQ(before.updates, 1);
    EXPECT_EQ(after.updates, 1);
    EXPECT_FALSE(thrower.IsActive());
    EXPECT_NO_THROW(tweens.Step(0.5f, 0.5f));
    // Two steps of 0.5 s reach the 1 s duration, so the throw cost this tween no time.
    EXPECT_EQ(after.completes, 1);
}

}  // namespace
