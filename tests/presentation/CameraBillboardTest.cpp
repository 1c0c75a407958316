/*
 * Runs a label with the billboard component through real frames and checks its rotation and
 * position. The label hangs under a cell, and the camera has a different angle on each axis, so a
 * mixed-up axis shows. Each test sets the flags, steps the clock and the loop together, and then
 * reads the label's transform.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Camera.h"
#include "engine/loop/Clock.h"
#include "engine/loop/FrameLoop.h"
#include "presentation/feedback/CameraBillboard.h"

namespace presentation_test {
namespace {

class CameraBillboardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The scene is made active before anything is created in it or any frame runs.
        engine::Scene::SetActive(&scene);
        engine::GameObject* cam = scene.CreateGameObject("Main Camera");
        // The tag marks this camera as the main one.
        cam->SetTag(engine::Camera::kMainCameraTag);
        cam->AddComponent<engine::Camera>();
        camera = cam->transform();
        camera->SetEulerAngles({30.0f, 45.0f, 10.0f});
        parent = scene.CreateGameObject("Cell");
        parent->transform()->SetPosition({5, 0, 5});
        label = scene.CreateGameObject("Label", parent->transform());
        label->transform()->SetLocalPosition({0, 2, 0});
        billboard = label->AddComponent<CameraBillboard>();
    }
    void Frame() {
        clock.Advance(1.0 / 60.0);
        loop.RunFrame();
    }

    engine::SimulatedClock clock;
    engine::Scene scene;
    // Built from the clock, so the clock has to be declared above it.
    engine::FrameLoop loop{clock};
    engine::Transform* camera = nullptr;
    engine::GameObject* parent = nullptr;
    engine::GameObject* label = nullptr;
    CameraBillboard* billboard = nullptr;
};

// Compares angles around the circle: 359.98 and 0.01 differ by 359.97, which the second step turns
// into 0.03.
void ExpectEuler(engine::Vec3 actual, engine::Vec3 expected) {
    for (int i = 0; i < 3; ++i) {
        float diff = std::fmod(std::fabs(actual[i] - expected[i]), 360.0f);
        diff = std::min(diff, 360.0f - diff);
        EXPECT_LT(diff, 0.05f) << "axis " << i << ": " << actual[i] << " vs " << expected[i];
    }
}

TEST_F(CameraBillboardTest, FollowingOnlyTheYawKeepsPitchAndRollAtZero) {
    billboard->BillboardY = true;
    Frame();
    ExpectEuler(label->transform()->EulerAngles(), {0.0f, 45.0f, 0.0f});
    camera->SetEulerAngles({30.0f, 90.0f, 10.0f});
    Frame();
    ExpectEuler(label->transform()->EulerAngles(), {0.0f, 90.0f, 0.0f});
}

TEST_F(CameraBillboardTest, NoFlagsMeansNoRotationAndAllFlagsTheCamerasRotation) {
    Frame();
    ExpectEuler(label->transform()->EulerAngles(), {0.0f, 0.0f, 0.0f});
    billboard->BillboardX = billboard->BillboardY = billboard->BillboardZ = true;
    Frame();
    ExpectEuler(label->transform()->EulerAngles(), camera->EulerAngles());
}

// The cell moves to (8, 0, 1), so the label's base is (8, 2, 1), and an offset of -1 puts it one
// unit against the camera's forward direction. The third frame shows that offsets do not add up:
// without the reset each frame would push the label one unit further.
TEST_F(CameraBillboardTest, TheLocalPositionIsReappliedBeforeTheOffset) {
    billboard->BillboardX = billboard->BillboardY = billboard->BillboardZ = true;
    billboard->OffsetToCamera = -1.0f;
    Frame();
    parent->transform()->SetPosition({8, 0, 1});
    Frame();
    Frame();
    const engine::Vec3 expected = engine::Vec3(8, 2, 1) - camera->Forward();
    const engine::Vec3 actual = label->transform()->Position();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-4f);
    }
}

}  // namespace
}  // namespace presentation_test
