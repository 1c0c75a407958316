/*
 * Drives the frame loop with a simulated clock and checks when component callbacks, hooks and
 * queued work run. Recording components append "object.callback" to one shared list, and most
 * order checks compare that list whole, so a missing, extra or misplaced call fails. The fixture
 * makes its scene the active one and empties the list; each frame then moves the clock before it
 * runs the loop. Tests empty the list again between stages so that a comparison covers just the
 * frame of interest.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/loop/FrameLoop.h"

namespace hexhold_test {

// One list for the whole process, built on first use. It outlives each test, so the fixture has to
// clear it.
std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

// Entries carry the object's name rather than the class, so the subclasses below share these
// callbacks and differ from this class just in their registered order.
class Recorder : public engine::Component {
    ENGINE_OBJECT(Recorder, engine::Component)

  public:
    void Awake() override { Trace().push_back(gameObject()->Name() + ".Awake"); }
    void Start() override { Trace().push_back(gameObject()->Name() + ".Start"); }
    void Update() override { Trace().push_back(gameObject()->Name() + ".Update"); }
    void LateUpdate() override { Trace().push_back(gameObject()->Name() + ".LateUpdate"); }
    void OnDestroy() override { Trace().push_back(gameObject()->Name() + ".OnDestroy"); }
};
ENGINE_REGISTER(Recorder)

// Runs after ordinary components, like a bootstrap.
class LateRecorder : public Recorder {
    ENGINE_OBJECT(LateRecorder, Recorder)
};
// Higher numbers run later: -100 comes before a plain registration and 500 after it, whatever
// order the objects were created in.
ENGINE_REGISTER_ORDER(LateRecorder, 500)

class EarlyRecorder : public Recorder {
    ENGINE_OBJECT(EarlyRecorder, Recorder)
};
ENGINE_REGISTER_ORDER(EarlyRecorder, -100)

class Fixed : public engine::Component {
    ENGINE_OBJECT(Fixed, engine::Component)

  public:
    // Has a fixed-step callback but no Update, which lets a test add and remove it without
    // touching the list of updating components.
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};
ENGINE_REGISTER(Fixed)

class Thrower : public engine::Component {
    ENGINE_OBJECT(Thrower, engine::Component)

  public:
    void Update() override { throw std::runtime_error("boom"); }
};
ENGINE_REGISTER(Thrower)

namespace {

using engine::FrameLoop;
using engine::FramePhase;
using engine::Scene;

// Members are built in the order they are declared, so the clock has to stay above the loop that
// is constructed from it. Each test gets a new fixture, and frame numbers in the tests count calls
// to Frame from 1.
struct LoopFixture : ::testing::Test {
    engine::SimulatedClock clock;
    Scene scene;
    FrameLoop loop{clock};
    void SetUp() override {
        // The loop is constructed from the clock alone, so the scene it should run is made known
        // here.
        Scene::SetActive(&scene);
        Trace().clear();
    }
    void Frame(double dt = 1.0 / 60.0) {
        clock.Advance(dt);
        loop.RunFrame();
    }
};

TEST_F(LoopFixture, PhasesRunInTheDocumentedOrder) {
    std::vector<std::string> phases;
    // The observer is told of each phase as the loop reaches it, so the comparison below fixes the
    // number of phases as well as their order.
    loop.SetPhaseObserver([&](FramePhase p) { phases.emplace_back(engine::FramePhaseName(p)); });
    Frame();
    EXPECT_EQ(phases, (std::vector<std::string>{"Input", "FixedUpdate", "Start", "Pointer", "Update",
                                                "Routines", "Navigation", "Tweens", "LateUpdate", "Queue",
                                                "Destroy", "SceneLoad", "Render"}));
}

TEST_F(LoopFixture, LifecycleFollowsExecutionOrderThenHierarchyOrder) {
    // Created out of order on purpose. "a" and "b" have the same execution order, so their place
    // among the roots decides between them, while "late" and "early" have to change places.
    scene.CreateGameObject("late")->AddComponent<LateRecorder>();
    scene.CreateGameObject("a")->AddComponent<Recorder>();
    scene.CreateGameObject("early")->AddComponent<EarlyRecorder>();
    scene.CreateGameObject("b")->AddComponent<Recorder>();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"late.Awake", "a.Awake", "early.Awake", "b.Awake"}))
        << "Awake runs at creation";
    Trace().clear();
    Frame();
    EXPECT_EQ(Trace(),
              (std::vector<std::string>{"early.Start", "a.Start", "b.Start", "late.Start", "early.Update",
                                        "a.Update", "b.Update", "late.Update", "early.LateUpdate",
                                        "a.LateUpdate", "b.LateUpdate", "late.LateUpdate"}));
}

TEST_F(LoopFixture, TheUpdateListChangesOnlyWithComponentsThatUpdate) {
    scene.CreateGameObject("a")->AddComponent<Recorder>();
    engine::GameObject* b = scene.CreateGameObject("b");
    b->AddComponent<Recorder>();
    // The version is used just to detect change: it is compared with a later reading, never with a
    // particular number.
    const std::uint64_t update = scene.HookVersion(engine::kHookUpdate);
    // Objects without an Update come and go (units, effects): the list of updating components stays.
    engine::GameObject* passing = scene.CreateGameObject("passing");
    scene.CreateGameObject("child", passing->transform())->AddComponent<Fixed>();
    scene.DestroyImmediate(passing);
    EXPECT_EQ(scene.HookVersion(engine::kHookUpdate), update);
    EXPECT_NE(scene.HookVersion(engine::kHookFixedUpdate), 0u);
    // Gets the Start of "a" and "b" out of the way, so that "c" is the one Start in the next
    // comparison.
    Frame();
    Trace().clear();
    // An updating object that moves, arrives or leaves changes it, and the frame sees the new order.
    b->transform()->SetSiblingIndex(0);
    EXPECT_NE(scene.HookVersion(engine::kHookUpdate), update);
    scene.CreateGameObject("c")->AddComponent<Recorder>();
    // Drops "c.Awake", which was recorded as soon as the component was added.
    Trace().clear();
    Frame();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"c.Start", "b.Update", "a.Update", "c.Update",
                                                 "b.LateUpdate", "a.LateUpdate", "c.LateUpdate"}));
    // Removal outside a frame is immediate; the clear that follows discards what it recorded,
    // leaving the next frame's calls alone in the list.
    scene.DestroyImmediate(b);
    Trace().clear();
    Frame();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"a.Update", "c.Update", "a.LateUpdate", "c.LateUpdate"}));
}

TEST_F(LoopFixture, AMoveBetweenUpdateAndLateUpdateReordersTheSameFrame) {
    scene.CreateGameObject("a")->AddComponent<Recorder>();
    engine::GameObject* b = scene.CreateGameObject("b");
    b->AddComponent<Recorder>();
    // The Routines phase lies between Update and LateUpdate. Moving "b" to the front there leaves
    // this frame's Update order at a, b, c but makes its LateUpdate order b, a, c.
    loop.AddHook(FramePhase::Routines, [&] {
        // A hook runs in each frame, so the count limits the move to the second one.
        if (engine::Time::FrameCount() == 2) {
            b->transform()->SetSiblingIndex(0);
        }
    });
    Frame();
    // A newcomer makes both lists stale, so the next frame fills its LateUpdate list before its Update.
    scene.CreateGameObject("c")->AddComponent<Recorder>();
    Trace().clear();
    Frame();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"c.Start", "a.Update", "b.Update", "c.Update",
                                                 "b.LateUpdate", "a.LateUpdate", "c.LateUpdate"}));
}

TEST_F(LoopFixture, ComponentsCreatedDuringUpdateStartNextFrame) {
    scene.CreateGameObject("a")->AddComponent<Recorder>();
    Frame();
    Trace().clear();
    // By the Routines phase this frame's Start phase is over. The new object is woken at once but
    // gets no Start, and without a Start no LateUpdate either; all of its other callbacks begin in
    // frame 3.
    loop.AddHook(FramePhase::Routines, [&] {
        if (engine::Time::FrameCount() == 2) {
            scene.CreateGameObject("new")->AddComponent<Recorder>();
        }
    });
    Frame();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"a.Update", "new.Awake", "a.LateUpdate"}));
    Trace().clear();
    Frame();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"new.Start", "a.Update", "new.Update", "a.LateUpdate",
                                                 "new.LateUpdate"}));
}

TEST_F(LoopFixture, InactiveObjectsWaitForAwakeAndStart) {
    engine::GameObject* parent = scene.CreateGameObject("parent");
    parent->SetActive(false);
    scene.CreateGameObject("child", parent->transform())->AddComponent<Recorder>();
    Frame();
    EXPECT_TRUE(Trace().empty());
    // Activating the parent wakes the child inside this call, with no frame needed. Start still
    // waits for the next frame.
    parent->SetActive(true);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"child.Awake"}));
    Frame();
    EXPECT_EQ(Trace(),
              (std::vector<std::string>{"child.Awake", "child.Start", "child.Update", "child.LateUpdate"}));
}

TEST_F(LoopFixture, AComponentWaitingForItsObjectStartsInExecutionOrderWithNewOnes) {
    engine::GameObject* waiting = scene.CreateGameObject("waiting");
    waiting->AddComponent<Recorder>();
    waiting->SetActive(false);  // woken, then its object turned off before its Start
    // Two frames pass to show that the pending Start is neither run nor dropped while the object
    // is off.
    Frame();
    Frame();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"waiting.Awake"}));

    scene.CreateGameObject("late")->AddComponent<LateRecorder>();
    scene.CreateGameObject("early")->AddComponent<EarlyRecorder>();
    waiting->SetActive(true);
    // Removes the Awake entries. What follows must show the old waiting component sorted between
    // the two new ones by execution order, not placed first for having waited longest.
    Trace().clear();
    Frame();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"early.Start", "waiting.Start", "late.Start", "early.Update",
                                                 "waiting.Update", "late.Update", "early.LateUpdate",
                                                 "waiting.LateUpdate", "late.LateUpdate"}));
    // A class with no Start and no per-frame hook never waits.
    EXPECT_TRUE(scene.CreateGameObject("plain")->transform()->HasStarted());
}

TEST_F(LoopFixture, DestroyTakesEffectAtTheEndOfTheFrame) {
    engine::GameObject* a = scene.CreateGameObject("a");
    a->AddComponent<Recorder>();
    Frame();
    Trace().clear();
    // Destroy just marks the object during Update of frame 2. It still gets its LateUpdate, and
    // OnDestroy comes in the later Destroy phase, after which the scene has no roots.
    loop.AddHook(FramePhase::Update, [&] {
        if (engine::Time::FrameCount() == 2) {
            scene.Destroy(a);
        }
    });
    Frame();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDestroy"}));
    EXPECT_TRUE(scene.Roots().empty());
}

TEST_F(LoopFixture, ClearingTheSceneKeepsPersistentObjectsAndTheirPendingStart) {
    engine::GameObject* kept = scene.CreateGameObject("kept");
    kept->AddComponent<Recorder>();
    kept->DontDestroyOnLoad();
    scene.CreateGameObject("gone")->AddComponent<Recorder>();
    // No frame has run yet, so "kept" is awake but not started. Its Start must survive the clear
    // and come exactly once in the next frame.
    scene.Clear(false);
    scene.CollectGarbage();
    Trace().clear();
    Frame();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"kept.Start", "kept.Update", "kept.LateUpdate"}));
}

TEST_F(LoopFixture, TimeAccumulatesAndFixedStepsFollowGameTime) {
    auto* fixed = scene.CreateGameObject("physics")->AddComponent<Fixed>();
    Frame(0.0);  // the first frame has no delta
    EXPECT_EQ(loop.Time().frameCount, 1);
    EXPECT_FLOAT_EQ(loop.Time().deltaTime, 0.0f);
    // 0.05 / 0.02 = 2.5, so two whole steps run and 0.01 s is left over.
    Frame(0.05);
    EXPECT_NEAR(loop.Time().deltaTime, 0.05f, 1e-6f);
    EXPECT_EQ(fixed->steps, 2) << "0.05 s holds two fixed steps of 0.02 s";
    // Game time advances by the maximum delta at most, while real time takes the full stall: 0 +
    // 0.05 + 10 = 10.05 s.
    Frame(10.0);
    EXPECT_NEAR(loop.Time().deltaTime, loop.Time().maximumDeltaTime, 1e-6f) << "a long stall is capped";
    EXPECT_NEAR(loop.Time().realtimeSinceStartup, 10.05, 1e-9) << "real time is not capped";
    // A scale of zero stops game time, yet the unscaled delta still reports the 0.1 s that passed.
    engine::Time::SetTimeScale(0.0f);
    Frame(0.1);
    EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 0.0f);
    EXPECT_NEAR(engine::Time::UnscaledDeltaTime(), 0.1f, 1e-6f);
}

TEST_F(LoopFixture, QueuedWorkRunsOnceAndRepostsWaitForTheNextFrame) {
    int runs = 0;
    // Needs a named std::function, since the lambda posts itself again through the reference it
    // captures. If the queue also ran work posted while it was draining, the first frame would
    // never end.
    std::function<void()> task = [&] {
        ++runs;
        loop.Queue().Post(task);
    };
    loop.Queue().Post(task);
    Frame();
    EXPECT_EQ(runs, 1);
    Frame();
    EXPECT_EQ(runs, 2);
}

TEST_F(LoopFixture, AThrowingComponentIsReportedAndTheFrameGoesOn) {
    scene.CreateGameObject("bad")->AddComponent<Thrower>();
    scene.CreateGameObject("good")->AddComponent<Recorder>();
    // SetSink returns the sink it replaces, which is put back after the frame so that later tests
    // log as before.
    auto previous = engine::Log::SetSink(nullptr);
    Frame();
    engine::Log::SetSink(previous);
    ASSERT_EQ(loop.Errors().size(), 1u);
    EXPECT_NE(loop.Errors()[0].find("Update of Thrower on /bad failed: boom"), std::string::npos)
        << loop.Errors()[0];
    // "good" comes after "bad" in the hierarchy, so its Update can be reached just if the loop
    // carries on past the exception.
    EXPECT_NE(std::find(Trace().begin(), Trace().end(), "good.Update"), Trace().end());
}

TEST_F(LoopFixture, AFailureEveryFrameKeepsARecentListAndCountsTheRest) {
    scene.CreateGameObject("bad")->AddComponent<Thrower>();
    auto previous = engine::Log::SetSink(nullptr);
    // Three times the limit, so older messages must have been dropped by the end.
    const int frames = static_cast<int>(FrameLoop::kRecentErrorLimit) * 3;
    for (int i = 0; i < frames; ++i) {
        Frame();
    }
    loop.Queue().Post([] { throw std::runtime_error("queued"); });
    Frame();
    engine::Log::SetSink(previous);
    EXPECT_EQ(loop.Errors().size(), FrameLoop::kRecentErrorLimit);
    // One failure for each frame of the loop above, then two in the last frame: the component's
    // Update once more and the queued task.
    EXPECT_EQ(loop.ErrorCount(), static_cast<std::uint64_t>(frames) + 2);
    // The Queue phase follows Update, so the task's failure is the newest entry although the
    // component failed in the same frame.
    EXPECT_NE(loop.Errors().back().find("main-loop task failed: queued"), std::string::npos)
        << "a failed queued task is one of the loop's errors too: " << loop.Errors().back();
}

}  // namespace
}  // namespace hexhold_test
