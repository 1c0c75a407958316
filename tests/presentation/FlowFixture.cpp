/*
 * Gives the flow tests their steps: starting a level, playing taps, drags, pinches and wheel
 * turns, and looking up objects in the scene. Input is queued in the runtime and takes effect when
 * a frame runs, so each gesture queues its events and then runs a frame, step by step. StartLevel
 * has to come first, since the rest works on the runtime and the scene it sets up.
 */
#include "FlowFixture.h"

#include <stdexcept>

#include "engine/gfx/Camera.h"
#include "engine/gfx/Screen.h"
#include "engine/input/InputEvent.h"
#include "presentation/flow/TapToStartSystem.h"
#include "presentation/flow/TutorialSystem.h"

namespace flow_test {

using engine::InputEvent;
using engine::Vec2;

void FlowTest::StartLevel(int level, ETutorState tutorState, const std::function<void()>& beforeFirstFrame) {
    PlayerData record;
    record.level = level;
    record.levelUI = level + 1;
    record.tutorState = tutorState;
    record.firstStart = false;
    // Stored before the scene is loaded, so that the level starts from this record.
    StorePlayer(record);
    if (!started_) {
        // One runtime for the whole test: the content stays loaded between levels.
        StartRuntime(1.0 / 60.0, board_test::GameContentRoot());
        started_ = true;
    }
    LoadScene("scenes/game");
    // The scene's objects exist by now but have not had a frame, so a test can still change them
    // here.
    if (beforeFirstFrame) {
        beforeFirstFrame();
    }
    Frame();
    // On failure this leaves StartLevel only; the calling test goes on.
    ASSERT_TRUE(Errors().empty()) << Errors()[0];
}

// Press and lift fall in separate frames, so the game sees the finger held for one.
void FlowTest::Tap(Vec2 at) {
    GetRuntime().InputEvents().Add(InputEvent::TouchBegin(7, at));
    Frame();
    GetRuntime().InputEvents().Add(InputEvent::TouchEnd(7, at));
    Frame();
}

// At 60 frames a second a glide of 1.5 seconds would take 90 frames; two more make up for rounding
// down and for the frame in which it starts.
void FlowTest::TapToStartAndGlide() {
    Tap(ScreenCentre());
    Frame(static_cast<int>(TapToStartSystem::kGlideSeconds * 60.0f) + 2);
}

// Takes steps + 2 frames. With 4 steps the finger stops at each quarter of the way, and the last
// step lands exactly on the end point, so the lift adds no movement.
void FlowTest::TouchDrag(Vec2 from, Vec2 to, int steps) {
    GetRuntime().InputEvents().Add(InputEvent::TouchBegin(1, from));
    Frame();
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        GetRuntime().InputEvents().Add(InputEvent::TouchMove(1, from + (to - from) * t));
        Frame();
    }
    GetRuntime().InputEvents().Add(InputEvent::TouchEnd(1, to));
    Frame();
}

void FlowTest::MouseDrag(Vec2 from, Vec2 to, int steps) {
    // Puts the pointer in place before the press, so the press does not come with a jump from an
    // older position.
    GetRuntime().InputEvents().Add(InputEvent::PointerMove(from));
    GetRuntime().InputEvents().Add(InputEvent::PointerDown(from));
    Frame();
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        GetRuntime().InputEvents().Add(InputEvent::PointerMove(from + (to - from) * t));
        Frame();
    }
    GetRuntime().InputEvents().Add(InputEvent::PointerUp(to));
    Frame();
}

void FlowTest::Pinch(float fromSpread, float toSpread, int steps) {
    const Vec2 c = ScreenCentre();
    // Half the spread on each side: a spread of 100 puts the fingers 50 left and 50 right of the
    // centre, which therefore stays still.
    auto finger = [c](float spread, float side) { return c + Vec2(side * spread * 0.5f, 0.0f); };
    GetRuntime().InputEvents().Add(InputEvent::TouchBegin(1, finger(fromSpread, -1.0f)));
    GetRuntime().InputEvents().Add(InputEvent::TouchBegin(2, finger(fromSpread, 1.0f)));
    Frame();
    for (int i = 1; i <= steps; ++i) {
        const float spread =
            fromSpread + (toSpread - fromSpread) * static_cast<float>(i) / static_cast<float>(steps);
        // Both fingers move before the frame runs, so no frame sees one moved and the other not.
        GetRuntime().InputEvents().Add(InputEvent::TouchMove(1, finger(spread, -1.0f)));
        GetRuntime().InputEvents().Add(InputEvent::TouchMove(2, finger(spread, 1.0f)));
        Frame();
    }
    GetRuntime().InputEvents().Add(InputEvent::TouchEnd(1, finger(toSpread, -1.0f)));
    GetRuntime().InputEvents().Add(InputEvent::TouchEnd(2, finger(toSpread, 1.0f)));
    Frame();
}

void FlowTest::Wheel(float notches) {
    GetRuntime().InputEvents().Add(InputEvent::Wheel(notches));
    Frame();
}

Vec2 FlowTest::ScreenCentre() const {
    return Vec2(static_cast<float>(engine::Screen::Width()) * 0.5f,
                static_cast<float>(engine::Screen::Height()) * 0.5f);
}

Vec2 FlowTest::OnScreen(engine::Vec3 world) const {
    // Needs a main camera in the loaded scene. The depth in z is dropped.
    const engine::Vec3 p = engine::Camera::Main()->WorldToScreenPoint(world);
    return Vec2(p.x, p.y);
}

engine::Transform& FlowTest::CameraTarget() {
    return *Find("/CameraTarget")->transform();
}

// The view that play should settle on, worked out from the hexes of the running level, so call it
// after StartLevel. Without a framing component, or when that finds no fit, the configured camera
// position and the start system's size are used.
LevelView FlowTest::PlayView() {
    LevelFraming* framing = Find("/CameraTarget")->GetComponent<LevelFraming>();
    const std::optional<LevelFrame> frame =
        framing != nullptr
            ? framing->Fit(Game().hexs, CameraTarget().Position().y, TutorialSystem::ShowsHints(Player()))
            : std::nullopt;
    if (frame) {
        return frame->play;
    }
    return LevelView{Config().gameCameraPos,
                     Scene().FindObjectOfType<TapToStartSystem>()->cameraOrtographicSize};
}

engine::VirtualCamera& FlowTest::VCam() {
    return *Find("/VirtualCamera")->GetComponent<engine::VirtualCamera>();
}

// Throws instead of returning null, so the helpers above can use the object directly and a wrong
// path fails the test with its name.
engine::GameObject* FlowTest::Find(const std::string& path) {
    engine::GameObject* object = Scene().Find(path);
    if (object == nullptr) {
        throw std::logic_error("no object " + path + " in the scene");
    }
    return object;
}

}  // namespace flow_test
