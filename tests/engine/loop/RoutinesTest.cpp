/*
 * Checks when routines, chains of steps and waits owned by a component, go on, stop or fail as the
 * frame loop runs. The fixture creates one ticker whose Update and LateUpdate write the frame
 * number to a shared list, and Mark writes a routine's own steps to the same list, so their order
 * within a frame can be compared. Some tests start routines from the ticker's Start, during a
 * frame; others start them between two frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/loop/FrameLoop.h"

namespace hexhold_test {

// Named differently from the list in the frame loop tests: both functions have external linkage in
// the same namespace, so a shared name would clash in one program.
std::vector<std::string>& RoutineTrace() {
    static std::vector<std::string> trace;
    return trace;
}

class Ticker : public engine::Component {
    ENGINE_OBJECT(Ticker, engine::Component)

  public:
    std::function<void()> onStart;
    void Start() override {
        // Calling an empty std::function throws, and tests that start their routines between
        // frames leave this one unset.
        if (onStart) {
            onStart();
        }
    }
    void Update() override {
        RoutineTrace().push_back("update " + std::to_string(engine::Time::FrameCount()));
    }
    void LateUpdate() override {
        RoutineTrace().push_back("late " + std::to_string(engine::Time::FrameCount()));
    }
};
ENGINE_REGISTER(Ticker)

namespace {

using engine::Routine;

struct RoutineFixture : ::testing::Test {
    engine::SimulatedClock clock;
    engine::Scene scene;
    engine::FrameLoop loop{clock};
    Ticker* ticker = nullptr;
    void SetUp() override {
        engine::Scene::SetActive(&scene);
        RoutineTrace().clear();
        // The ticker has not started yet, so a test can still set onStart before its first frame.
        ticker = scene.CreateGameObject("ticker")->AddComponent<Ticker>();
    }
    void Frame(double dt = 0.1) {
        clock.Advance(dt);
        loop.RunFrame();
    }
    void Mark(const std::string& what) {
        RoutineTrace().push_back(what + " " + std::to_string(engine::Time::FrameCount()));
    }
};

TEST_F(RoutineFixture, OneFrameWaitResumesAfterTheNextFramesUpdates) {
    ticker->onStart = [this] {
        Mark("start");
        // Steps up to the first wait run inside this call, which is why "now 1" comes before the
        // first update. The rest goes on in frame 2, between its Update and LateUpdate.
        engine::StartRoutine(
            ticker, Routine().Then([this] { Mark("now"); }).WaitFrames(1).Then([this] { Mark("resumed"); }));
    };
    Frame();
    Frame();
    EXPECT_EQ(RoutineTrace(), (std::vector<std::string>{"start 1", "now 1", "update 1", "late 1", "update 2",
                                                        "resumed 2", "late 2"}));
}

TEST_F(RoutineFixture, SecondsOfGameTimeAndOfRealTime) {
    Frame();
    engine::StartRoutine(ticker, Routine().WaitSeconds(0.25f).Then([this] { Mark("game"); }));
    engine::StartRoutine(ticker, Routine().WaitRealtime(0.25).Then([this] { Mark("real"); }));
    // Changed after both waits have begun: the game-time wait still slows down, to 0.05 s a frame,
    // and the real-time wait doesn't.
    engine::Time::SetTimeScale(0.5f);
    RoutineTrace().clear();
    for (int i = 0; i < 6; ++i) {
        Frame();
    }
    std::vector<std::string> marks;
    for (const auto& line : RoutineTrace()) {
        // Keeps just the routines' marks; the ticker's update and late lines are left out.
        if (line.rfind("game", 0) == 0 || line.rfind("real", 0) == 0) {
            marks.push_back(line);
        }
    }
    // Real time reaches 0.25 s after three frames of 0.1 s; game time runs at half speed and needs five.
    EXPECT_EQ(marks, (std::vector<std::string>{"real 4", "game 6"}));
}

TEST_F(RoutineFixture, RoutinesDieWithTheirOwnerAndCanBeStopped) {
    Frame();
    int ran = 0;
    // Started after frame 1 and due in frame 3, but the owner is destroyed at the end of frame 2.
    // The routines add 1 and 10, so a wrong total tells which of them ran.
    engine::StartRoutine(ticker, Routine().WaitFrames(2).Then([&] { ++ran; }));
    const engine::RoutineHandle stopped =
        engine::StartRoutine(ticker, Routine().WaitFrames(1).Then([&] { ran += 10; }));
    engine::StopRoutine(stopped);
    EXPECT_FALSE(loop.GetRoutines().IsRunning(stopped));
    scene.Destroy(ticker->gameObject());
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(loop.GetRoutines().Count(), 0u);
}

TEST_F(RoutineFixture, WaitUntilPollsOncePerFrame) {
    Frame();
    int polls = 0;
    bool ready = false;
    bool done = false;
    engine::StartRoutine(ticker, Routine()
                                     .WaitUntil([&] {
                                         ++polls;
                                         return ready;
                                     })
                                     .Then([&] { done = true; }));
    Frame();
    Frame();
    // Two frames, two polls: starting the routine doesn't evaluate the condition.
    EXPECT_EQ(polls, 2);
    ready = true;
    Frame();
    EXPECT_TRUE(done);
    // The poll that finds the condition true also lets the next step run, within the same frame.
    EXPECT_EQ(polls, 3);
}

TEST_F(RoutineFixture, AThrowingRoutineIsReportedWithItsOwnerAndStopsAloneWhileTheGameGoesOn) {
    engine::GameObject* parent = scene.CreateGameObject("board");
    auto* owner = scene.CreateGameObject("cell", parent->transform())->AddComponent<Ticker>();
    ticker->onStart = [this, owner] {
        // This routine and the one with the bad wait belong to "cell", the one between them to the
        // ticker. All three are handled in frame 2, so the middle one shows that a failure stops
        // neither its neighbours nor the loop.
        engine::StartRoutine(
            owner,
            Routine().WaitFrames(1).Then([] { throw std::runtime_error("no such cell"); }).Then([this] {
                Mark("after the throw");
            }));
        engine::StartRoutine(ticker, Routine().WaitFrames(1).Then([this] { Mark("other"); }));
        engine::StartRoutine(owner,
                             Routine().WaitUntil([]() -> bool { throw std::runtime_error("bad wait"); }));
    };
    auto previous = engine::Log::SetSink(nullptr);
    Frame();
    RoutineTrace().clear();
    Frame();
    Frame();
    engine::Log::SetSink(previous);

    // Still two errors after two more frames, so a failed wait isn't polled again.
    ASSERT_EQ(loop.Errors().size(), 2u);
    EXPECT_EQ(loop.Errors()[0], "Routine of Ticker on /board/cell failed: no such cell");
    EXPECT_EQ(loop.Errors()[1], "Routine of Ticker on /board/cell failed: bad wait");
    const auto& trace = RoutineTrace();
    EXPECT_NE(std::find(trace.begin(), trace.end(), "other 2"), trace.end()) << "the other routine resumed";
    EXPECT_EQ(std::find(trace.begin(), trace.end(), "after the throw 2"), trace.end());
    EXPECT_EQ(std::find(trace.begin(), trace.end(), "after the throw 3"), trace.end())
        << "a failed routine stays stopped";
    EXPECT_NE(std::find(trace.begin(), trace.end(), "update 3"), trace.end()) << "the game goes on";
    EXPECT_EQ(loop.GetRoutines().Count(), 0u);
}

TEST_F(RoutineFixture, AStepThatThrowsWhenTheRoutineStartsReachesTheCallerAndEndsTheRoutine) {
    bool thrown = false;
    ticker->onStart = [this, &thrown] {
        try {
            // The first step runs inside StartRoutine, so its exception arrives here and not in
            // the loop's error list.
            engine::StartRoutine(
                ticker,
                Routine().Then([] { throw std::runtime_error("at once"); }).WaitFrames(1).Then([this] {
                    Mark("went on");
                }));
        } catch (const std::runtime_error&) {
            thrown = true;
        }
    };
    Frame();
    Frame();
    Frame();
    EXPECT_TRUE(thrown);
    // Had the routine lived on, its one-frame wait from frame 1 would have ended in frame 2.
    EXPECT_EQ(std::count(RoutineTrace().begin(), RoutineTrace().end(), "went on 2"), 0);
    EXPECT_TRUE(loop.Errors().empty());
}

}  // namespace
}  // namespace hexhold_test
