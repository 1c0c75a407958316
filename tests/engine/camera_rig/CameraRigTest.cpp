/*
 * Checks how a camera brain drives the real camera from virtual cameras that follow a target. The
 * fixture builds a scene with one orthographic camera, its brain and a target, and tests add
 * virtual cameras placed above that target. Most of them move the target, call the brain's update
 * by hand with a chosen time step and then read the real camera's pose and size. The last test
 * lets the frame loop do this, to check that the camera moves after the game's own updates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/camera_rig/CameraBrain.h"
#include "engine/camera_rig/VirtualCamera.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Screen.h"
#include "engine/loop/FrameLoop.h"

namespace hexhold_test {

// Moves its object in Update, as a game system moving the camera target would.
class TargetMover : public engine::Component {
    ENGINE_OBJECT(TargetMover, engine::Component)

  public:
    // A fixed step per Update, not scaled by time, so the distance covered tells exactly how many
    // Updates ran.
    engine::Vec3 step{1.0f, 0.0f, 0.0f};
    void Update() override { transform()->SetPosition(transform()->Position() + step); }
};
ENGINE_REGISTER(TargetMover)

namespace {

using engine::Camera;
using engine::CameraBrain;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::VirtualCamera;

// Compares axis by axis, so a failure names the axis that is off. The checks are non-fatal, and
// `what` tells apart calls made in a loop.
void ExpectNear(Vec3 actual, Vec3 expected, float eps, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, eps) << what;
    EXPECT_NEAR(actual.y, expected.y, eps) << what;
    EXPECT_NEAR(actual.z, expected.z, eps) << what;
}

class CameraRigTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The frame loop is built from a clock alone and is handed no scene, so the fixture's
        // scene has to be the active one.
        engine::Scene::SetActive(&scene);
        GameObject* camObject = scene.CreateGameObject("Main Camera");
        camObject->SetTag(Camera::kMainCameraTag);
        camera = camObject->AddComponent<Camera>();
        // With an orthographic view a pan shifts every point on screen by the same amount, which
        // the drag test relies on, and the lens size is what sets the zoom.
        camera->orthographic = true;
        brain = camObject->AddComponent<CameraBrain>();
        target = scene.CreateGameObject("Target")->transform();
        target->SetPosition(Vec3(0, 0, 0));
    }

    // A virtual camera looking straight down from 50 above `target`.
    VirtualCamera* MakeTopDown(const std::string& name, int priority = 10) {
        engine::Scene::BuildScope scope(scene);  // wakes after its fields are set, as a loaded scene does
        GameObject* go = scene.CreateGameObject(name);
        // The follow offset is taken from this placement relative to the target, here (0, 50, 0),
        // so position and `follow` must both be set before the commit wakes the component.
        go->transform()->SetPosition(target->Position() + Vec3(0, 50, 0));
        // A pitch of 90 degrees turns the forward direction to (0, -1, 0), straight down.
        go->transform()->SetEulerAngles(Vec3(90, 0, 0));
        auto* vcam = go->AddComponent<VirtualCamera>();
        vcam->follow = target;
        vcam->priority = priority;
        vcam->lens.orthographicSize = 30.0f;
        // Without the commit, leaving the scope would drop the new object and the returned pointer
        // would be of no use.
        scope.Commit();
        return vcam;
    }

    engine::Scene scene;
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
    engine::Transform* target = nullptr;
};

TEST_F(CameraRigTest, FollowsTheTargetWithoutLagAndCopiesPoseAndLens) {
    VirtualCamera* vcam = MakeTopDown("VCam");
    EXPECT_EQ(vcam->followOffset, Vec3(0, 50, 0)) << "offset taken from where the designer put it";
    // Moved after the offset was taken: (12, 0, -7) plus (0, 50, 0) puts the camera at (12, 50,
    // -7).
    target->SetPosition(Vec3(12, 0, -7));
    vcam->SetOrthographicSize(22.0f);
    brain->UpdateCamera(1.0f / 60.0f);

    ExpectNear(camera->transform()->Position(), Vec3(12, 50, -7), 1e-4f, "camera at target + offset");
    ExpectNear(camera->transform()->Forward(), Vec3(0, -1, 0), 1e-5f, "keeps the virtual camera's rotation");
    EXPECT_EQ(camera->orthographicSize, 22.0f);
    EXPECT_EQ(vcam->OrthographicSize(), 22.0f);
    EXPECT_EQ(brain->ActiveVirtualCamera(), vcam);
}

TEST_F(CameraRigTest, AGrabbedPointStaysUnderTheFingerWhileDragging) {
    MakeTopDown("VCam");
    // Puts the real camera in place first, because the grabbed point is computed through it.
    brain->UpdateCamera(0.0f);
    // The pan of the navigation camera: at the press remember the world point under the finger; every frame
    // move the target by (that point - the point now under the finger); the brain then follows.
    const Vec2 path[] = {{540, 960}, {560, 940}, {620, 900}, {700, 1200}, {300, 1500}, {310, 1490}};
    const Vec3 grabbed = camera->ScreenToWorldPoint(Vec3(path[0], 0.0f));
    for (const Vec2& finger : path) {
        // Measured with the camera as the previous step left it. Moving the target by the
        // difference moves the camera equally, which brings the grabbed point back under the
        // finger. The first path entry is the press itself, so its move is zero.
        const Vec3 under = camera->ScreenToWorldPoint(Vec3(finger, 0.0f));
        target->SetPosition(target->Position() + (grabbed - under));
        brain->UpdateCamera(1.0f / 60.0f);
        const Vec3 now = camera->ScreenToWorldPoint(Vec3(finger, 0.0f));
        ExpectNear(now, grabbed, 1e-3f, "grabbed point under the finger");
    }
    // Guards against an empty pass: a target that never moved could satisfy the checks above for
    // the first point alone.
    EXPECT_GT(glm::length(target->Position()), 10.0f) << "the drag did move the view";
}

TEST_F(CameraRigTest, DampingLagsThenSettles) {
    VirtualCamera* vcam = MakeTopDown("VCam");
    vcam->damping = 0.5f;
    brain->UpdateCamera(0.0f);  // first frame live: cut into place
    target->SetPosition(Vec3(100, 0, 0));
    brain->UpdateCamera(1.0f / 60.0f);
    // If the lag shrinks by the same factor each frame and reaches 1% after 30 frames, about 86%
    // of it is left after one. That puts x near 14, inside the bounds of 0 and 20.
    const float afterOneFrame = camera->transform()->Position().x;
    EXPECT_GT(afterOneFrame, 0.0f);
    EXPECT_LT(afterOneFrame, 20.0f) << "a damped camera lags";
    // Starts at 1 because one frame has already run. 30 frames of 1/60 s make 0.5 s, equal to the
    // damping, so 1 of the 100 units is left and x is 99.
    for (int i = 1; i < 30; ++i) {
        brain->UpdateCamera(1.0f / 60.0f);
    }
    EXPECT_NEAR(camera->transform()->Position().x, 99.0f, 0.05f) << "1% left after `damping` seconds";
}

TEST_F(CameraRigTest, TheBrainFollowsTheHighestPriorityActiveCamera) {
    VirtualCamera* low = MakeTopDown("Low", 10);
    VirtualCamera* high = MakeTopDown("High", 20);
    VirtualCamera* tie = MakeTopDown("Tie", 20);
    // Distinct sizes serve as labels: the size that reaches the real camera tells which virtual
    // camera was followed.
    low->lens.orthographicSize = 1;
    high->lens.orthographicSize = 2;
    tie->lens.orthographicSize = 3;

    struct Step {
        const char* what;
        void (*change)(VirtualCamera* low, VirtualCamera* high, VirtualCamera* tie);
        float size;
    };
    // The steps build on each other. High and Tie share priority 20 and High was created first, so
    // it wins; without it Tie gives 3, and with Tie's object inactive too, Low gives 1.
    const Step steps[] = {
        {"highest priority, first in hierarchy among equals", [](auto*, auto*, auto*) {}, 2},
        {"high disabled", [](auto*, VirtualCamera* h, auto*) { h->SetEnabled(false); }, 3},
        {"tie's object inactive", [](auto*, auto*, VirtualCamera* t) { t->gameObject()->SetActive(false); },
         1},
        {"low raised above all",
         [](VirtualCamera* l, VirtualCamera* h, auto*) {
             // Brings High back at 20, so Low has to win by its new priority of 30 and not for
             // being the last one left.
             h->SetEnabled(true);
             l->priority = 30;
         },
         1},
    };
    for (const Step& s : steps) {
        s.change(low, high, tie);
        brain->UpdateCamera(0.0f);
        EXPECT_EQ(camera->orthographicSize, s.size) << s.what;
    }

    // With none live the camera keeps its last pose.
    for (VirtualCamera* v : {low, high, tie}) {
        v->SetEnabled(false);
    }
    // No virtual camera here has size 9, so any write by the brain would show.
    camera->orthographicSize = 9.0f;
    brain->UpdateCamera(0.0f);
    EXPECT_EQ(camera->orthographicSize, 9.0f);
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
}

TEST_F(CameraRigTest, ADestroyedTargetLeavesTheCameraWhereItWas) {
    VirtualCamera* vcam = MakeTopDown("VCam");
    target->SetPosition(Vec3(5, 0, 5));
    brain->UpdateCamera(0.0f);
    scene.DestroyImmediate(target->gameObject());
    // The target is destroyed and then collected, so the follow reference must read null and not
    // point at freed memory. The camera keeps the pose of the update before, (0, 50, 0) above (5,
    // 0, 5).
    scene.CollectGarbage();
    brain->UpdateCamera(0.0f);
    EXPECT_EQ(vcam->follow.Get(), nullptr);
    ExpectNear(camera->transform()->Position(), Vec3(5, 50, 5), 1e-4f, "stays put");
}

TEST_F(CameraRigTest, InTheFrameLoopTheCameraCatchesUpWithThisFramesMove) {
    MakeTopDown("VCam");
    target->gameObject()->AddComponent<TargetMover>();
    engine::SimulatedClock clock;
    engine::FrameLoop loop(clock);
    clock.Advance(1.0 / 60.0);
    loop.RunFrame();
    clock.Advance(1.0 / 60.0);
    loop.RunFrame();
    // Two Updates of one unit put the target at x = 2. A brain that ran before the Updates would
    // still be one move behind, at x = 1.
    ExpectNear(camera->transform()->Position(), Vec3(2, 50, 0), 1e-4f, "after two Updates moved the target");
}

}  // namespace
}  // namespace hexhold_test
