#pragma once
// Turns SDL's input events into engine InputEvents. SDL measures from the top-left corner (mouse in window
// units, fingers as fractions of the window); the engine wants drawable pixels from the bottom-left corner:
//   mouse  (x, y) -> (x * sx, drawableHeight - 1 - y * sy), with s the drawable-to-window ratio, so the
//          top-left pixel is (0, height - 1) as a pixel index
//   finger (fx, fy) in 0..1 -> (fx * drawableWidth, (1 - fy) * drawableHeight)
// Only the left button is the primary pointer. Mouse events SDL synthesises from touches are dropped (the
// touches themselves arrive). Wheel notches are positive away from the user, whatever the system's "natural
// scrolling" flips. SDL's 64-bit finger ids become small engine ids, the lowest free one at each begin, held
// until the finger lifts; a move or lift of a finger never seen to begin is dropped.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/input/InputEvent.h"

union SDL_Event;

namespace platform {

class SdlEventTranslator {
  public:
    void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

    // Appends the engine events for `event` to `out` (none for anything that is not pointer input).
    void Translate(const SDL_Event& event, std::vector<engine::InputEvent>& out);

    // Fingers currently down.
    std::size_t ActiveFingers() const { return fingers_.size(); }

  private:
    engine::Vec2 MousePixel(int x, int y) const;
    engine::Vec2 FingerPixel(float x, float y) const;
    int BeginFinger(std::int64_t device, std::int64_t finger);
    // -1 when unknown; `release` forgets it.
    int FindFinger(std::int64_t device, std::int64_t finger, bool release);

    int windowWidth_ = 1;
    int windowHeight_ = 1;
    int drawableWidth_ = 1;
    int drawableHeight_ = 1;
    struct Finger {
        std::int64_t device;
        std::int64_t finger;
        int id;
    };
    std::vector<Finger> fingers_;
};

}  // namespace platform
