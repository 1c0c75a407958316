#pragma once
// The game scene with the shipped content, driven as a player drives it: touches and mouse events go into
// the runtime's input like a platform's would, one frame at a time.
#include <string>

#include "board/BoardFixture.h"
#include "engine/camera_rig/VirtualCamera.h"
#include "engine/core/LiveRefs.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "presentation/flow/LevelFraming.h"

namespace flow_test {

class FlowTest : public board_test::BoardTest {
  protected:
    // Stores progress at `level` in `tutorState`, loads the game scene and runs its first frame (the start
    // screen is up). `beforeFirstFrame` runs between the load and that frame.
    void StartLevel(int level, ETutorState tutorState, const std::function<void()>& beforeFirstFrame = {});
    // A one-finger tap at `at` (screen pixels, origin bottom-left): down in one frame, up in the next.
    void Tap(engine::Vec2 at);
    // Taps the start screen and runs frames until the glide has ended.
    void TapToStartAndGlide();
    // One finger (touch id 1) from `from` to `to` in `steps` moves of one frame each, then lifted.
    void TouchDrag(engine::Vec2 from, engine::Vec2 to, int steps = 10);
    // The same with the mouse.
    void MouseDrag(engine::Vec2 from, engine::Vec2 to, int steps = 10);
    // Two fingers centred on the screen, `fromSpread` apart, moved to `toSpread` apart in `steps` frames.
    void Pinch(float fromSpread, float toSpread, int steps = 10);
    void Wheel(float notches);

    engine::Vec2 ScreenCentre() const;
    // Where a world point shows on screen through the main camera.
    engine::Vec2 OnScreen(engine::Vec3 world) const;

    engine::Transform& CameraTarget();
    // The play view of the placed level: fitted to the board, or the scene's values when fitting is off.
    LevelView PlayView();
    engine::VirtualCamera& VCam();
    engine::GameObject* Find(const std::string& path);

  private:
    bool started_ = false;
};

}  // namespace flow_test
