#pragma once

#include <functional>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/InputState.h"

namespace engine {

// Folds raw events, in arrival order, into one InputState per frame. Add the frame's events, then call
// BuildFrame once; edge flags (button down/up, touch Began/Ended, the wheel) last exactly that frame.
// Events that cannot apply are ignored: a move or end of an unknown touch, a second begin of a touch
// that is down, non-finite numbers. While a touch holds the primary pointer, mouse events do not move
// or release it (browsers send emulated mouse events after touches).
class InputAccumulator {
  public:
    void Add(const InputEvent& event);
    // Sees every event added, before it is folded in (a recording of what the player did).
    void SetObserver(std::function<void(const InputEvent&)> observer) { observer_ = std::move(observer); }

    // Closes the frame and returns its state; the reference stays valid (and unchanged) until the next
    // BuildFrame or the accumulator's destruction.
    const InputState& BuildFrame();

    // The state last returned by BuildFrame (no input before the first).
    const InputState& Current() const { return state_; }

  private:
    struct TrackedTouch {
        int fingerId = 0;
        Vec2 position{0.0f, 0.0f};
        Vec2 frameStart{0.0f, 0.0f};  // position at the end of the previous frame, or where it began
        bool began = false;
        bool finished = false;
        TouchPhase endPhase = TouchPhase::Ended;
        bool primary = false;
    };

    TrackedTouch* FindActiveTouch(int fingerId);
    void PressPrimary(Vec2 at);
    void ReleasePrimary(Vec2 at);

    std::function<void(const InputEvent&)> observer_;
    bool held_ = false;
    bool down_ = false;
    bool up_ = false;
    bool touchHoldsPointer_ = false;
    Vec2 pointer_{0.0f, 0.0f};
    float wheelNotches_ = 0.0f;
    std::vector<TrackedTouch> touches_;  // in the order they began
    InputState state_;
};

}  // namespace engine
