/*
 * Checks how the camera installer fits cameras to a screen whose aspect ratio differs from the
 * design's. Each test sets the screen size first, builds cameras and an installer, then drives it
 * through Process, Resize or AddCamera and reads the camera fields back. The installer records a
 * camera's original field of view and computes later fits from that record, so the tests look at
 * both the camera and the recorded list.
 */
#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Screen.h"
#include "framework/CameraInstaller.h"

namespace framework_test {
namespace {

using Vantor::CameraInstaller;

class CameraInstallerTest : public FrameworkFixture {
  protected:
    engine::Camera* MakeCamera(const char* name, float fov, bool orthographic = false, float size = 5.0f) {
        auto* camera = Make(name)->AddComponent<engine::Camera>();
        camera->fieldOfView = fov;
        camera->orthographic = orthographic;
        camera->orthographicSize = size;
        return camera;
    }
    // The baseline is a portrait design with aspect 1080 / 1920 = 0.5625 that picks up all
    // cameras. Tests change fields on the returned installer before calling Process, which is when
    // the values take effect.
    CameraInstaller* MakeInstaller() {
        auto* installer = Make("Cameras")->AddComponent<CameraInstaller>();
        installer->scaleFOV = true;
        installer->allCameras = true;
        installer->targetResolution = {1080.0f, 1920.0f};
        return installer;
    }
};

struct FovCase {
    const char* name;
    int screenWidth;
    int screenHeight;
    engine::Vec2 design;
    bool clamp;
    // Vertical angle in degrees that keeps the horizontal view: 2 * atan(tan(fov / 2) *
    // designAspect / screenAspect). For 1080x2340 the ratio is 0.5625 / 0.4615 = 1.21875, so
    // 0.57735 * 1.21875 = 0.7037 and the angle is 70.26.
    float expected;
};

class CameraFovTest : public CameraInstallerTest, public ::testing::WithParamInterface<FovCase> {};

TEST_P(CameraFovTest, KeepsTheDesignsHorizontalView) {
    const FovCase& c = GetParam();
    engine::Screen::SetSize(c.screenWidth, c.screenHeight);
    engine::Camera* camera = MakeCamera("Main", 60.0f);
    CameraInstaller* installer = MakeInstaller();
    installer->targetResolution = c.design;
    installer->clampAspectRatio = c.clamp;
    installer->Process();
    EXPECT_NEAR(camera->fieldOfView, c.expected, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CameraFovTest,
    ::testing::Values(
        FovCase{"TallerPhone", 1080, 2340, {1080.0f, 1920.0f}, false, 70.26f},
        FovCase{"DesignScreen", 1080, 1920, {1080.0f, 1920.0f}, false, 60.0f},
        // A landscape design (a = 16/9) clamped by the default (0, 1) into a = 1 on a square screen.
        FovCase{"ClampedLandscape", 1000, 1000, {1920.0f, 1080.0f}, true, 60.0f},
        FovCase{"UnclampedLandscape", 1000, 1000, {1920.0f, 1080.0f}, false, 91.49f}),
    [](const auto& info) { return std::string(info.param.name); });

// If a fit started from the camera's current angle, each Resize would widen it again beyond 70.26.
// The recorded 60 has to stay untouched by the fits.
TEST_F(CameraInstallerTest, RepeatedFitsStartFromTheRecordedValue) {
    engine::Screen::SetSize(1080, 2340);
    engine::Camera* camera = MakeCamera("Main", 60.0f);
    CameraInstaller* installer = MakeInstaller();
    installer->Process();
    installer->Resize();
    installer->Resize();
    EXPECT_NEAR(camera->fieldOfView, 70.26f, 0.01f);
    ASSERT_EQ(installer->FovDictionary().size(), 1u);
    EXPECT_EQ(installer->FovDictionary()[0].second, 60.0f);
}

TEST_F(CameraInstallerTest, AnOrthographicCameraKeepsItsHorizontalExtent) {
    engine::Screen::SetSize(1080, 2340);
    engine::Camera* camera = MakeCamera("Ortho", 60.0f, true, 10.0f);
    // The size grows by the same 1.21875, from 10 to 12.1875, and both sides of the check come to
    // 11.25. The field of view is left alone.
    MakeInstaller()->Process();
    // Width seen: 2 * size * aspect; the design shows 2 * 10 * 0.5625.
    EXPECT_NEAR(camera->orthographicSize * 2.0f * (1080.0f / 2340.0f), 2.0f * 10.0f * 0.5625f, 1e-4f);
    EXPECT_EQ(camera->fieldOfView, 60.0f);
}

TEST_F(CameraInstallerTest, DoesNothingWhenOffOrWithoutAUsableDesignResolution) {
    engine::Screen::SetSize(1080, 2340);
    engine::Camera* camera = MakeCamera("Main", 60.0f);
    CameraInstaller* installer = MakeInstaller();
    installer->scaleFOV = false;
    installer->Process();
    installer->AddCamera(camera, true);
    EXPECT_EQ(camera->fieldOfView, 60.0f);
    EXPECT_TRUE(installer->FovDictionary().empty());

    // With scaling on but a design height of zero there is no aspect ratio to fit to, so the
    // camera stays as it is. The single warning also shows that the switched-off calls above
    // logged none.
    installer->scaleFOV = true;
    installer->targetResolution = {1080.0f, 0.0f};
    installer->Process();
    EXPECT_EQ(camera->fieldOfView, 60.0f);
    EXPECT_EQ(Logged(engine::LogLevel::Warning).size(), 1u);
}

TEST_F(CameraInstallerTest, UsesItsListOrAddedCamerasUnlessAllCamerasIsOn) {
    engine::Screen::SetSize(1080, 2340);
    engine::Camera* listed = MakeCamera("Listed", 60.0f);
    engine::Camera* other = MakeCamera("Other", 60.0f);
    CameraInstaller* installer = MakeInstaller();
    installer->allCameras = false;
    installer->cameras = {listed};
    installer->Process();
    EXPECT_NEAR(listed->fieldOfView, 70.26f, 0.01f);
    EXPECT_EQ(other->fieldOfView, 60.0f);
    // Passing false records the camera without fitting it, so its angle changes only at the Resize
    // below, which covers recorded cameras and not just the listed ones.
    installer->AddCamera(other, false);
    EXPECT_EQ(other->fieldOfView, 60.0f);
    installer->AddCamera(other, true);  // already recorded: nothing
    EXPECT_EQ(other->fieldOfView, 60.0f);
    installer->Resize();
    EXPECT_NEAR(other->fieldOfView, 70.26f, 0.01f);
}

}  // namespace
}  // namespace framework_test
