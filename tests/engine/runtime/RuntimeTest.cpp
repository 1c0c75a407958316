/*
 * Runs whole frames through engine::Runtime and looks at the effects from outside: tweened values,
 * an agent's position, the objects of the scene and the mouse state. Each test makes its own
 * Runtime with the options of WithContent, sets something up through the scene or the engine's
 * static interfaces, and then advances with RunFrame or RunFrames. Time is counted in frames, 60
 * to a second of game time.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavSurface.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene_io/SceneLoader.h"
#include "engine/scene_io/SceneManager.h"
#include "engine/tween/TweenManager.h"

namespace {

engine::Runtime::Options WithContent() {
    engine::Runtime::Options options;
    options.contentRoot = std::string(HEXHOLD_SOURCE_DIR) + "/content";
    return options;
}

// The runtime puts every module's step into the frame; each case shows one of them at work through the
// runtime.
TEST(Runtime, StepsTweensAndNavigationWithGameTime) {
    engine::Runtime runtime(WithContent());
    engine::Scene& scene = runtime.GetScene();
    engine::GameObject* board = scene.CreateGameObject("board");
    auto* surface = board->AddComponent<engine::NavSurface>();
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* cell = scene.CreateGameObject("cell", board->transform());
        // The spacing is twice the distance from the centre to a side of a hexagon of radius 2.5:
        // 2 * 2.5 * cos(30) = 4.33. The cells thus touch side to side, with centres at 0, 4.33,
        // 8.66 and 12.99, and the destination at x = 13 lies in the last one.
        cell->transform()->SetPosition(engine::Vec3(4.33f * static_cast<float>(i), 0, 0));
        auto* source = cell->AddComponent<engine::NavMeshSource>();
        source->sides = 6;
        source->radius = 2.5f;
        source->angleOffsetDegrees = 30.0f;
    }
    // The surface is built once all four sources exist, as the walkable area is to span all of
    // them.
    ASSERT_TRUE(surface->Build());
    engine::GameObject* unit = scene.CreateGameObject("unit");
    auto* agent = unit->AddComponent<engine::NavMeshAgent>();
    runtime.RunFrame();
    ASSERT_TRUE(agent->SetDestination(engine::Vec3(13, 0, 0)));

    float value = 0.0f;
    engine::TweenManager::Instance().Float(0.0f, 1.0f, 0.5f, [&](float v) { value = v; });
    runtime.RunFrames(30);
    EXPECT_FLOAT_EQ(value, 1.0f) << "half a second of game time";
    runtime.RunFrames(270);
    // 300 frames are 5 seconds, so coming within 0.5 of x = 13 takes an average of at least 2.5
    // units per second.
    EXPECT_NEAR(unit->transform()->Position().x, 13.0f, 0.5f);
}

TEST(Runtime, RequestedSceneLoadHappensAtTheEndOfTheFrameAndDropsTweens) {
    engine::Runtime runtime(WithContent());
    engine::LoadSceneString(runtime.GetScene(), R"({"objects": [{"name": "old"}]})", "first.json");
    float value = 0.0f;
    // Ten seconds is far longer than the test runs, so a value that stops changing means the tween
    // was dropped, not that it finished.
    engine::TweenManager::Instance().Float(0.0f, 1.0f, 10.0f, [&](float v) { value = v; });
    runtime.RunFrame();
    engine::SceneManager::LoadScene("scenes/demo");
    EXPECT_NE(runtime.GetScene().Find("/old"), nullptr) << "the load waits for the end of the frame";
    runtime.RunFrame();
    EXPECT_EQ(runtime.GetScene().Find("/old"), nullptr);
    EXPECT_NE(runtime.GetScene().Find("/Spawner"), nullptr);
    // Sampled after the frame that swapped the scenes; a surviving tween would move the value in
    // the five frames that follow.
    const float frozen = value;
    runtime.RunFrames(5);
    EXPECT_EQ(value, frozen) << "tweens of the old scene do not outlive it";
}

TEST(Runtime, PlatformEventsReachTheFrameInput) {
    engine::Runtime runtime(WithContent());
    runtime.InputEvents().Add(engine::InputEvent::PointerDown(engine::Vec2(10, 20)));
    runtime.RunFrame();
    EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
    runtime.RunFrame();
    // The down state lasts for the one frame that took in the event, while the button counts as
    // held until an up event, which never comes here.
    EXPECT_FALSE(engine::Input::GetMouseButtonDown(0));
    EXPECT_TRUE(engine::Input::GetMouseButton(0));
}

}  // namespace
