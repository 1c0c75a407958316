#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger in one frame. A touch that began and ended within the same frame shows as Ended.
struct Touch {
    int fingerId = 0;
    Vec2 position{0.0f, 0.0f};       // screen pixels, origin bottom-left, y up
    Vec2 deltaPosition{0.0f, 0.0f};  // since the previous frame, or since it began if it began this frame
    TouchPhase phase = TouchPhase::Began;

    bool operator==(const Touch&) const = default;
};

// The wheel axis. One notch of a mouse wheel moves it by kScrollWheelAxisPerNotch, positive when
// scrolled up (away from the user); game code scales it to taste.
inline constexpr std::string_view kScrollWheelAxis = "Mouse ScrollWheel";
inline constexpr float kScrollWheelAxisPerNotch = 0.1f;

// The input of one frame, built by InputAccumulator. Only the primary button (0) is tracked; other
// buttons report false. The primary pointer is the mouse, or on a touch screen the touch that began
// while no other finger held the pointer: its begin is a button down, its end or cancel a button up.
// "Held" is the button's state at the end of the frame, so a press and release within one frame
// reports down and up but not held. Touches are listed in the order they began.
class InputState {
  public:
    bool GetMouseButtonDown(int button) const { return button == 0 && down_; }
    bool GetMouseButton(int button) const { return button == 0 && held_; }
    bool GetMouseButtonUp(int button) const { return button == 0 && up_; }
    // The primary pointer's last position; it stays where it was when nothing moves it.
    Vec2 MousePosition() const { return pointer_; }

    int TouchCount() const { return static_cast<int>(touches_.size()); }
    // Throws std::out_of_range unless 0 <= index < TouchCount().
    Touch GetTouch(int index) const;

    // kScrollWheelAxis gives this frame's wheel movement (0 without any); any other name gives 0.
    float GetAxis(std::string_view axisName) const;

  private:
    friend class InputAccumulator;

    bool down_ = false;
    bool held_ = false;
    bool up_ = false;
    Vec2 pointer_{0.0f, 0.0f};
    float scrollWheel_ = 0.0f;
    std::vector<Touch> touches_;
};

}  // namespace engine
