#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/loop/FrameLoop.h"

namespace hexhold_test {

std::vector<std::string>& RoutineTrace() {
    static std::vector<std::string> trace;
    return trace;
}

class Ticker : public engine::Component {
    ENGINE_OBJECT(Ticker, engine::Component)

  public:
    std::function<void()> onStart;
    void Start() override {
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
    engine::Time::SetTimeScale(0.5f);
    RoutineTrace().clear();
    for (int i = 0; i < 6; ++i) {
        Frame();
    }
    std::vector<std::string> marks;
    for (const auto& line : RoutineTrace()) {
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
    EXPECT_EQ(polls, 2);
    ready = true;
    Frame();
    EXPECT_TRUE(done);
    EXPECT_EQ(polls, 3);
}

}  // namespace
}  // namespace hexhold_test
