// Camera projections are checked against hand-worked values and against each other (world -> screen ->
// world), for the poses the game uses: straight ahead, looking down at the board, and tilted down at it.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Screen.h"

namespace engine {
namespace {

// Screen is process-wide; every test leaves it as it found it.
class ScreenSize {
  public:
    // The initialisers run before the body, so the members hold the old size by the time SetSize
    // replaces it. The destructor puts that size back, even when a failed ASSERT leaves the test
    // early.
    ScreenSize(int width, int height) : width_(Screen::Width()), height_(Screen::Height()) {
        Screen::SetSize(width, height);
    }
    ~ScreenSize() { Screen::SetSize(width_, height_); }

  private:
    int width_;
    int height_;
};

// Compares each component on its own with an absolute tolerance; the text in what tells which case
// failed when the call sits in a loop.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Makes scene_ the active scene for the length of a test, which is where Camera::Main() without an
// argument looks. The destructor body runs before members are destroyed, so the active pointer is
// cleared while scene_ still exists.
class CameraTest : public ::testing::Test {
  protected:
    CameraTest() { Scene::SetActive(&scene_); }
    ~CameraTest() override { Scene::SetActive(nullptr); }

    // Only the pose, the tag and the kind of lens are set here. Tests that depend on the field of
    // view, the orthographic size or the clip planes set them on the returned camera.
    Camera* MakeCamera(Vec3 position, Vec3 euler, bool orthographic, const std::string& tag = "MainCamera",
                       Transform* parent = nullptr) {
        GameObject* go = scene_.CreateGameObject("Camera", parent);
        go->SetTag(tag);
        go->transform()->SetPosition(position);
        go->transform()->SetEulerAngles(euler);
        auto* camera = go->AddComponent<Camera>();
        camera->orthographic = orthographic;
        return camera;
    }

    Scene scene_;
};

// Reads the size Screen starts with, so it holds only as long as tests that change the size
// restore it.
TEST(ScreenTest, DefaultsToPortraitPhoneAndRefusesUnusableSizes) {
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 1920);
    EXPECT_FLOAT_EQ(Screen::Aspect(), 1080.0f / 1920.0f);
    // Each pair has one side that is zero or negative, and one such side is enough for the size to
    // be refused.
    for (auto [w, h] : std::vector<std::pair<int, int>>{{0, 100}, {100, 0}, {-5, 100}}) {
        EXPECT_THROW(Screen::SetSize(w, h), std::invalid_argument) << w << " x " << h;
    }
    // A refused size must leave the previous one in place, not half of the new one.
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 1920);
}

TEST_F(CameraTest, ProjectsKnownPointsForBothLenses) {
    ScreenSize screen(1000, 500);  // aspect 2
    Camera* perspective = MakeCamera(Vec3(0), Vec3(0), false);
    perspective->fieldOfView = 90.0f;  // tan(45) = 1: the view is 2 units high per unit of depth
    ExpectNear(perspective->WorldToScreenPoint(Vec3(0, 0, 10)), Vec3(500, 250, 10), 1e-3f, "centre");
    // At depth 10 the view is 20 units high and, with aspect 2, 40 wide. x = 10 is a quarter of
    // the width, so the pixel is 500 + 1000 / 4 = 750.
    ExpectNear(perspective->WorldToScreenPoint(Vec3(10, 0, 10)), Vec3(750, 250, 10), 1e-3f, "right");
    ExpectNear(perspective->WorldToScreenPoint(Vec3(0, 10, 10)), Vec3(500, 500, 10), 1e-3f, "top edge");
    // Half the width to the left and half the height down gives pixel (0, 0): screen y counts
    // upwards from the bottom edge.
    ExpectNear(perspective->WorldToScreenPoint(Vec3(-20, -10, 10)), Vec3(0, 0, 10), 1e-3f, "bottom-left");

    Camera* ortho = MakeCamera(Vec3(0, 0, -5), Vec3(0), true);
    ortho->orthographicSize = 5.0f;  // 10 units high, 20 wide
    // Depth counts from the camera, not from the world origin: 3 - (-5) = 8. y = 5 is half the
    // view's height, hence the top edge at 500.
    ExpectNear(ortho->WorldToScreenPoint(Vec3(0, 5, 3)), Vec3(500, 500, 8), 1e-3f, "ortho top");
    // x = 5 of a 20 unit width is again a quarter, 250 pixels right of centre. The depth of 105 is
    // reported but does not move the pixel.
    ExpectNear(ortho->WorldToScreenPoint(Vec3(5, 0, 100)), Vec3(750, 250, 105), 1e-3f, "ortho depth-free");
}

// Starts from screen points, so the expected values are known without working out any pose by
// hand. It runs at the default size of 1080 x 1920.
TEST_F(CameraTest, RoundTripsWorldAndScreenForEveryPose) {
    struct Pose {
        const char* name;
        Vec3 position;
        Vec3 euler;
    };
    const std::vector<Pose> poses = {
        {"ahead", Vec3(0), Vec3(0)},
        {"straight down", Vec3(3, 40, -2), Vec3(90, 0, 0)},
        {"tilted down at the board", Vec3(0, 30, -20), Vec3(55, 0, 0)},
        {"yawed and rolled", Vec3(-7, 4, 9), Vec3(20, 135, 15)},
    };
    // The centre, two opposite corners and a point off both axes, at depths from 0.5 to 80, so
    // that an error growing with depth or towards the edges shows.
    const std::vector<Vec3> screenPoints = {Vec3(540, 960, 12), Vec3(0, 0, 0.5f), Vec3(1080, 1920, 80),
                                            Vec3(100, 1700, 33)};
    for (bool orthographic : {false, true}) {
        for (const Pose& pose : poses) {
            Camera* camera = MakeCamera(pose.position, pose.euler, orthographic);
            // Matters to the orthographic passes only; the perspective ones use the field of view.
            camera->orthographicSize = 25.0f;
            const std::string what = std::string(pose.name) + (orthographic ? " (ortho)" : " (perspective)");
            for (Vec3 s : screenPoints) {
                const Vec3 world = camera->ScreenToWorldPoint(s);
                ExpectNear(camera->WorldToScreenPoint(world), s, 0.05f, what);
                // The depth is the distance along the forward axis, whatever the pixel.
                EXPECT_NEAR(glm::dot(world - pose.position, camera->transform()->Forward()), s.z, 1e-3f)
                    << what;
            }
        }
    }
}

// The camera hangs 20 units above the plane y = 0, so every point of that plane has depth 20,
// whichever pixel it falls on.
TEST_F(CameraTest, LookingDownMapsTheBoardOntoTheScreenUpright) {
    Camera* camera = MakeCamera(Vec3(0, 20, 0), Vec3(90, 0, 0), false);
    const Vec3 centre = camera->WorldToScreenPoint(Vec3(0, 0, 0));
    ExpectNear(centre, Vec3(540, 960, 20), 1e-3f, "below the camera");
    // +x of the board is to the right on screen and +z (further up the board) is up on screen.
    const Vec3 east = camera->WorldToScreenPoint(Vec3(1, 0, 0));
    const Vec3 north = camera->WorldToScreenPoint(Vec3(0, 0, 1));
    EXPECT_GT(east.x, centre.x);
    EXPECT_NEAR(east.y, centre.y, 1e-3f);
    EXPECT_GT(north.y, centre.y);
    EXPECT_NEAR(north.x, centre.x, 1e-3f);

    // The game drops a pointer onto the board by giving the screen point the camera's height as its depth.
    const Vec3 onBoard = camera->ScreenToWorldPoint(Vec3(east.x, east.y, 20.0f));
    ExpectNear(onBoard, Vec3(1, 0, 0), 1e-3f, "pointer dropped onto the board");
}

TEST_F(CameraTest, RaysPassThroughTheirPixel) {
    for (bool orthographic : {false, true}) {
        Camera* camera = MakeCamera(Vec3(2, 30, -20), Vec3(50, 10, 0), orthographic);
        // Set explicitly because the ray's origin is checked against it below.
        camera->nearClipPlane = 0.5f;
        for (Vec2 pixel : {Vec2(540, 960), Vec2(10, 1900), Vec2(1000, 40)}) {
            const Ray ray = camera->ScreenPointToRay(pixel);
            // With a unit direction, the argument of GetPoint is a distance in world units.
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            // Every point along the ray has to project back onto the pixel it was made from, the
            // origin at distance 0 included.
            for (float d : {0.0f, 5.0f, 60.0f}) {
                const Vec3 s = camera->WorldToScreenPoint(ray.GetPoint(d));
                EXPECT_NEAR(s.x, pixel.x, 0.05f);
                EXPECT_NEAR(s.y, pixel.y, 0.05f);
            }
            EXPECT_NEAR(camera->WorldToScreenPoint(ray.origin).z, 0.5f, 1e-4f) << "starts on the near plane";
            if (orthographic) {
                // Perspective rays fan out from the camera, so this holds for the orthographic
                // lens alone: its rays are all parallel.
                ExpectNear(ray.direction, camera->transform()->Forward(), 1e-5f, "ortho rays run forward");
            }
        }
    }
}

TEST_F(CameraTest, MatricesAgreeWithTheProjectionInGlConventions) {
    ScreenSize screen(800, 600);
    for (bool orthographic : {false, true}) {
        Camera* camera = MakeCamera(Vec3(1, 12, -9), Vec3(40, -25, 5), orthographic);
        camera->nearClipPlane = 0.5f;
        camera->farClipPlane = 200.0f;
        camera->orthographicSize = 8.0f;
        // The view matrix stands on the right and so applies first: world to view, then view to
        // clip space.
        const Mat4 viewProjection = camera->ProjectionMatrix() * camera->ViewMatrix();
        // One point on the near plane, one on the far plane and one in between, to pin both ends
        // of the depth range.
        for (Vec3 s : {Vec3(400, 300, 0.5f), Vec3(10, 590, 200.0f), Vec3(650, 120, 37.0f)}) {
            const Vec4 clip = viewProjection * Vec4(camera->ScreenToWorldPoint(s), 1.0f);
            const Vec3 ndc = Vec3(clip) / clip.w;
            // Maps -1..1 to 0..800 pixels. For s.x = 10 the expected ndc.x is -0.975, and 0.025 *
            // 0.5 * 800 = 10.
            EXPECT_NEAR((ndc.x + 1.0f) * 0.5f * 800.0f, s.x, 0.05f);
            EXPECT_NEAR((ndc.y + 1.0f) * 0.5f * 600.0f, s.y, 0.05f);
            // Comparing floats exactly works here, since s.z is the same literal, copied and never
            // computed with.
            if (s.z == 0.5f) {
                EXPECT_NEAR(ndc.z, -1.0f, 1e-3f) << "near plane";
            } else if (s.z == 200.0f) {
                EXPECT_NEAR(ndc.z, 1.0f, 1e-3f) << "far plane";
            } else {
                EXPECT_GT(ndc.z, -1.0f);
                EXPECT_LT(ndc.z, 1.0f);
            }
        }
        // GL view space looks down -z.
        const Vec4 ahead = camera->ViewMatrix() * Vec4(camera->ScreenToWorldPoint(Vec3(400, 300, 10)), 1.0f);
        EXPECT_NEAR(ahead.z, -10.0f, 1e-3f);
    }
}

TEST_F(CameraTest, MainIsTheFirstTaggedActiveEnabledCameraInHierarchyOrder) {
    // With no camera in the scene the result is null, not an error.
    EXPECT_EQ(Camera::Main(), nullptr);
    GameObject* rigRoot = scene_.CreateGameObject("Rig");
    // Comes before the camera called later among the roots, so picking it would show that the tag
    // was ignored.
    Camera* untagged = MakeCamera(Vec3(0), Vec3(0), false, "Untagged");
    Camera* later = MakeCamera(Vec3(0), Vec3(0), false);
    // Created last, but placed under the first root: first in hierarchy order.
    Camera* first = MakeCamera(Vec3(0), Vec3(0), false, "MainCamera", rigRoot->transform());
    (void)untagged;
    EXPECT_EQ(Camera::Main(), first);

    // A disabled component is passed over, and the search goes on to the next tagged camera.
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), later);
    first->SetEnabled(true);
    // Here the camera itself stays enabled; its inactive parent is what rules it out.
    rigRoot->SetActive(false);
    EXPECT_EQ(Camera::Main(), later);
    rigRoot->SetActive(true);
    EXPECT_EQ(Camera::Main(), first);

    // Another scene's cameras never count.
    Scene other;
    GameObject* elsewhere = other.CreateGameObject("Camera");
    elsewhere->SetTag("MainCamera");
    Camera* foreign = elsewhere->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(other), foreign);
    // Without an argument the active scene is searched, which is still scene_ although other was
    // created after it.
    EXPECT_EQ(Camera::Main(), first);

    // Destroying the rig takes the camera beneath it along, which leaves later as the first match.
    scene_.DestroyImmediate(rigRoot);
    EXPECT_EQ(Camera::Main(), later);
    scene_.DestroyImmediate(later->gameObject());
    // The untagged camera is still in the scene, but it is no fallback for a missing tagged one.
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, DesignerFieldsTravelWithCopies) {
    Camera* camera = MakeCamera(Vec3(0), Vec3(0), true);
    camera->fieldOfView = 35.0f;
    camera->orthographicSize = 30.0f;
    camera->nearClipPlane = 1.0f;
    camera->farClipPlane = 500.0f;
    camera->depth = -1.0f;
    camera->backgroundColor = Color(0.1f, 0.2f, 0.3f, 1.0f);
    // Copies the whole object; the camera is then fetched from the copy by type.
    GameObject* copy = Instantiate(*camera->gameObject());
    const Camera* c = copy->GetComponent<Camera>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->orthographic);
    // Copied fields involve no arithmetic, so exact equality is the right check.
    EXPECT_EQ(c->fieldOfView, 35.0f);
    EXPECT_EQ(c->orthographicSize, 30.0f);
    EXPECT_EQ(c->nearClipPlane, 1.0f);
    EXPECT_EQ(c->farClipPlane, 500.0f);
    EXPECT_EQ(c->depth, -1.0f);
    EXPECT_EQ(c->backgroundColor, Color(0.1f, 0.2f, 0.3f, 1.0f));
}

}  // namespace
}  // namespace engine
