// The navigation camera, driven by touches and the mouse through the input system.
#include <gtest/gtest.h>

#include <functional>

#include "FlowFixture.h"
#include "board/HexComponent.h"
#include "engine/core/LiveRefs.h"
#include "engine/gfx/Camera.h"
#include "presentation/flow/LevelNavigationSystem.h"

namespace flow_test {
namespace {

using engine::Vec2;
using engine::Vec3;

// Each test brings a level into play, feeds gestures through the input queue and then compares the
// camera target's position and the virtual camera's orthographic size with values taken earlier.
// Nav() and Under() look up the current scene and main camera on each call, so they must follow
// StartLevel.
class LevelNavigationTest : public FlowTest {
  protected:
    // A running level (past the glide) in `state`.
    void Play(ETutorState state, int level = 3) {
        StartLevel(level, state);
        // Without the glide the start screen would still be up and the gestures below would land
        // on its tap area instead of the board.
        TapToStartAndGlide();
        ASSERT_TRUE(Game().gameStart);
    }
    LevelNavigationSystem& Nav() { return *Scene().FindObjectOfType<LevelNavigationSystem>(); }
    // The ground point under a screen position.
    Vec3 Under(Vec2 screen) {
        const engine::Ray ray = engine::Camera::Main()->ScreenPointToRay(screen);
        // Solves origin.y + t * direction.y = 0 for the plane y = 0: an origin 50 up with
        // direction.y -0.5 gives t = 100. The ray must not run level, or the division is by zero.
        return ray.GetPoint(-ray.origin.y / ray.direction.y);
    }
    // Counts TutorSignal dispatches.
    void CountSteps() {
        engine::Signals::Get<TutorSignal>().AddListener(this, "count", [this] { ++steps; });
    }
    int steps = 0;
};

TEST_F(LevelNavigationTest, NothingMovesTheViewWhileTheGateIsShut) {
    StartLevel(3, ETutorState::endTutorial);
    const Vec3 target = CameraTarget().Position();
    const float size = VCam().OrthographicSize();
    // (The whole screen is the start area then: only the wheel reaches the camera.)
    Wheel(3);
    EXPECT_EQ(CameraTarget().Position(), target) << "before the level runs";
    EXPECT_EQ(VCam().OrthographicSize(), size);

    TapToStartAndGlide();
    // The lambdas work out their screen positions when called, and between them cover both
    // pointers, the wheel and the two-finger path.
    const std::function<void()> gestures[] = {
        [this] { MouseDrag(ScreenCentre(), ScreenCentre() + Vec2(300, 200)); },
        [this] { TouchDrag(ScreenCentre(), ScreenCentre() + Vec2(-300, 200)); },
        [this] { Wheel(3); },
        [this] { Pinch(200, 600); },
    };
    // Each pass shuts one gate alone. Pass 0 has activeNavigate off and no attack; pass 1 has
    // activeNavigate on, so only fightDragAndDrop can hold the view.
    for (int blocked = 0; blocked < 2; ++blocked) {
        for (const auto& gesture : gestures) {
            // The attack (fightDragAndDrop) or a cell being placed (activeNavigate off) holds the pointer.
            Game().activeNavigate = blocked != 0;
            // Both flags are written again before each gesture, so nothing a gesture leaves in
            // them reaches the next one.
            Game().fightDragAndDrop = blocked != 0;
            const Vec3 before = CameraTarget().Position();
            const float sizeBefore = VCam().OrthographicSize();
            gesture();
            EXPECT_EQ(CameraTarget().Position(), before) << (blocked ? "attack drag" : "something placed");
            EXPECT_EQ(VCam().OrthographicSize(), sizeBefore)
                << (blocked ? "attack drag" : "something placed");
        }
    }
}

TEST_F(LevelNavigationTest, TheTutorialUnlocksPanningThenZooming) {
    struct Case {
        ETutorState state;
        bool pans;
        bool zooms;
    };
    // Panning opens at navigationMove and zooming one step later, at naviationZoomIn; the states
    // before navigationMove have both locked.
    const Case cases[] = {
        {ETutorState::installHex, false, false},     {ETutorState::waitingLevel_3, false, false},
        {ETutorState::navigationMove, true, false},  {ETutorState::naviationZoomIn, true, true},
        {ETutorState::naviationZoomOut, true, true}, {ETutorState::endTutorial, true, true},
    };
    for (const Case& c : cases) {
        Play(c.state, 4);
        // Nothing advances the tutorial here: these frames look at the locks alone.
        Player().tutorState = c.state;
        const Vec3 before = CameraTarget().Position();
        TouchDrag(ScreenCentre(), ScreenCentre() + Vec2(-120, 80), 4);
        // Comparing the two booleans checks both ways: a locked state must not move at all, and an
        // open one must move.
        EXPECT_EQ(CameraTarget().Position() != before, c.pans) << static_cast<int>(c.state);
        // The drag may have met the pan step's goal and advanced the state, so it is put back
        // before the zoom lock is tried.
        Player().tutorState = c.state;
        // A known size makes any change the wheel's doing: at 2 per notch an open zoom goes from
        // 45 to 41.
        VCam().SetOrthographicSize(45.0f);
        Wheel(2);
        EXPECT_EQ(VCam().OrthographicSize() != 45.0f, c.zooms) << static_cast<int>(c.state);
    }
}

TEST_F(LevelNavigationTest, ADragKeepsTheGrabbedPointUnderTheFingerInsideTheBounds) {
    Play(ETutorState::endTutorial);
    const Vec2 from = ScreenCentre() + Vec2(0, -200);
    const Vec2 to = from + Vec2(150, 120);
    // Taken before the drag, because Under() goes through the camera as it stands; the same call
    // afterwards uses the moved camera.
    const Vec3 grabbed = Under(from);
    MouseDrag(from, to, 6);
    EXPECT_LT(glm::distance(Under(to), grabbed), 0.05f) << "the point grabbed stays under the pointer";

    // Far drags in every direction end on the bounds' edges and never past them; y never changes.
    const Vec2 bounds = Nav().levelBounds;
    const Vec2 directions[] = {{4000, 0}, {-4000, 0}, {0, 4000}, {0, -4000}};
    for (const Vec2 d : directions) {
        // One stroke covers 800 pixels, from 400 on one side of the centre to 400 on the other,
        // and four of them are meant to overrun the bounds.
        for (int i = 0; i < 4; ++i) {
            TouchDrag(ScreenCentre() - d * 0.1f, ScreenCentre() + d * 0.1f, 8);
        }
        const Vec3 t = CameraTarget().Position();
        EXPECT_LE(std::abs(t.x), bounds.x + 1e-4f);
        EXPECT_LE(std::abs(t.z), bounds.y + 1e-4f);
        EXPECT_EQ(t.y, Nav().startCameraTargetPos.y);
        // The larger ratio is 1 when either axis sits on its limit: with bounds of 20 by 30, a
        // target at x = 20, z = 6 gives max(1, 0.2) = 1.
        EXPECT_NEAR(std::max(std::abs(t.x) / bounds.x, std::abs(t.z) / bounds.y), 1.0f, 1e-4f)
            << "on an edge";
    }
}

TEST_F(LevelNavigationTest, ZoomStaysInRangeAndSizesSetFromOutsideArePulledIn) {
    Play(ETutorState::endTutorial);
    for (const float outside : {100.0f, 5.0f, -3.0f}) {
        VCam().SetOrthographicSize(outside);
        Frame();
        // The condition comes down to outside > 50: 100 must become zoomOutMax, while 5 and the
        // negative size must become zoomOutMin.
        EXPECT_EQ(VCam().OrthographicSize(),
                  outside > 0 && outside > 50 ? Nav().zoomOutMax : Nav().zoomOutMin);
    }
    VCam().SetOrthographicSize(40.0f);
    Wheel(1);  // one notch up zooms in by 2
    EXPECT_NEAR(VCam().OrthographicSize(), 38.0f, 1e-4f);
    // Forty notches of 2 add up to 80, far more than the way from 38 to the upper limit, so the
    // last ones push against the clamp.
    for (int i = 0; i < 40; ++i) {
        Wheel(-1);
    }
    EXPECT_EQ(VCam().OrthographicSize(), Nav().zoomOutMax);
    // Spreading two fingers zooms in, and a two-finger frame never pans.
    const Vec3 target = CameraTarget().Position();
    // Starts from zoomOutMax, so the expected size is that limit less the 600 pixels of added
    // spread times kPinchFactor.
    Pinch(200, 800);
    EXPECT_NEAR(VCam().OrthographicSize(), Nav().zoomOutMax - 600 * LevelNavigationSystem::kPinchFactor,
                1e-3f);
    EXPECT_EQ(CameraTarget().Position(), target);
}

TEST_F(LevelNavigationTest, ASecondFingerLandingOrLiftingNeverMakesTheViewJump) {
    Play(ETutorState::endTutorial);
    // Events queued here take effect in the next Frame(), so adding two before one frame makes
    // both fingers move together.
    auto& in = GetRuntime().InputEvents();
    const Vec2 a = ScreenCentre() + Vec2(-200, -300);
    in.Add(engine::InputEvent::TouchBegin(1, a));
    Frame();
    // The first finger is already dragging when the second lands, so the change from one finger to
    // two happens in mid-pan.
    in.Add(engine::InputEvent::TouchMove(1, a + Vec2(40, 0)));
    Frame();
    // A second finger lands and the two pinch outwards.
    in.Add(engine::InputEvent::TouchBegin(2, a + Vec2(400, 0)));
    Frame();
    const Vec3 atPinch = CameraTarget().Position();
    // The midpoint shifts as well as the spread: from 220 to 270 pixels right of `a`. A view that
    // followed the midpoint would fail the check below.
    in.Add(engine::InputEvent::TouchMove(1, a + Vec2(-60, 0)));
    in.Add(engine::InputEvent::TouchMove(2, a + Vec2(600, 0)));
    Frame();
    EXPECT_EQ(CameraTarget().Position(), atPinch);
    // The second finger lifts; the first goes on dragging from where it is.
    in.Add(engine::InputEvent::TouchEnd(2, a + Vec2(600, 0)));
    Frame();
    const Vec3 lifted = CameraTarget().Position();
    EXPECT_LT(glm::distance(lifted, atPinch), 1e-4f) << "no jump when the second finger lifts";
    // The reference is where the first finger is now, 60 pixels left of `a`, not where it first
    // touched down.
    const Vec3 grabbed = Under(a + Vec2(-60, 0));
    in.Add(engine::InputEvent::TouchMove(1, a + Vec2(-60, 90)));
    Frame();
    EXPECT_LT(glm::distance(Under(a + Vec2(-60, 90)), grabbed), 0.05f);
    in.Add(engine::InputEvent::TouchEnd(1, a + Vec2(-60, 90)));
    Frame();
}

TEST_F(LevelNavigationTest, APressOnAnOwnCellIsAnAttackNotAPan) {
    Play(ETutorState::endTutorial);
    HexComponent* own = nullptr;
    for (HexComponent* hex : engine::Live(Game().hexs)) {
        if (hex->hexType == EHexType::player) {
            own = hex;
            break;
        }
    }
    ASSERT_NE(own, nullptr);
    const Vec3 before = CameraTarget().Position();
    // Projected after the glide, since the cell's place on screen depends on where the camera came
    // to rest.
    const Vec2 at = OnScreen(own->transform()->Position());
    TouchDrag(at, at + Vec2(200, 0), 5);
    EXPECT_EQ(CameraTarget().Position(), before);
}

TEST_F(LevelNavigationTest, TheNavigationStepsPassOnceTheirGoalIsReached) {
    CountSteps();
    Play(ETutorState::navigationMove, 4);
    // The steps are counted from here, so dispatches during loading or the glide do not matter.
    const int start = steps;
    TouchDrag(ScreenCentre(), ScreenCentre() + Vec2(0, 60), 2);
    EXPECT_EQ(steps, start) << "a short pan is not enough";
    // Far across the board, whichever way leaves room inside the bounds; the step passes once.
    TouchDrag(ScreenCentre() + Vec2(0, -600), ScreenCentre() + Vec2(0, 700), 30);
    // The upward drag may stop at a bound before it is far enough from the start. Two drags the
    // other way then cross the board, and they are skipped if the step has passed, so it is not
    // panned further.
    if (Player().tutorState == ETutorState::navigationMove) {
        TouchDrag(ScreenCentre() + Vec2(0, 700), ScreenCentre() + Vec2(0, -600), 30);
        TouchDrag(ScreenCentre() + Vec2(0, 700), ScreenCentre() + Vec2(0, -600), 30);
    }
    EXPECT_EQ(steps, start + 1);
    ASSERT_EQ(Player().tutorState, ETutorState::naviationZoomIn);
    EXPECT_GT(glm::distance(CameraTarget().Position(), Nav().startCameraTargetPos), 35.0f);

    VCam().SetOrthographicSize(24.0f);  // already past the goal: the step passes with no gesture
    Frame();
    EXPECT_EQ(Player().tutorState, ETutorState::naviationZoomOut);
    // Six notches are enough: from 24 the size goes 26, 28, 30, 32, 34, 36, and the last exceeds
    // the 35 checked below. The loop stops as soon as the tutorial ends.
    for (int i = 0; i < 6 && Player().tutorState != ETutorState::endTutorial; ++i) {
        Wheel(-1);
    }
    EXPECT_EQ(Player().tutorState, ETutorState::endTutorial);
    EXPECT_GT(VCam().OrthographicSize(), 35.0f);
    // One dispatch for each step: the pan, the zoom in and the zoom out. The idle frames that
    // follow must add none, though the view still meets the last goal.
    EXPECT_EQ(steps, start + 3);
    Frame(30);
    EXPECT_EQ(steps, start + 3);
}

}  // namespace
}  // namespace flow_test
