/*
 * Maps SDL mouse, wheel and finger events to engine events, appending at most one for each SDL
 * event. Translate picks the case, the two pixel helpers convert positions using the sizes last
 * given to SetSizes, and the finger table links SDL's ids to the engine's from touch begin to
 * touch end. SetSizes has to run before the first Translate and after every size change, because
 * the initial sizes are 1 by 1.
 */
#include "platform/sdl/SdlEventTranslator.h"

#include <algorithm>

#include <SDL.h>

namespace platform {

using engine::InputEvent;
using engine::Vec2;

void SdlEventTranslator::SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    // A minimised window may report zero; keep the ratios finite.
    windowWidth_ = std::max(windowWidth, 1);
    windowHeight_ = std::max(windowHeight, 1);
    drawableWidth_ = std::max(drawableWidth, 1);
    drawableHeight_ = std::max(drawableHeight, 1);
}

// With an 800x600 window and a 1600x1200 drawable both ratios are 2, so the mouse at (100, 50)
// becomes (200, 1199 - 100) = (200, 1099).
Vec2 SdlEventTranslator::MousePixel(int x, int y) const {
    const float sx = static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
    const float sy = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
    return Vec2(static_cast<float>(x) * sx,
                static_cast<float>(drawableHeight_ - 1) - static_cast<float>(y) * sy);
}

// Fractions need no window size: on a 1600x1200 drawable, (0.5, 0.25) becomes (800, 900).
Vec2 SdlEventTranslator::FingerPixel(float x, float y) const {
    return Vec2(x * static_cast<float>(drawableWidth_), (1.0f - y) * static_cast<float>(drawableHeight_));
}

int SdlEventTranslator::BeginFinger(std::int64_t device, std::int64_t finger) {
    // A second begin for a finger already down returns the id it holds, so the table has one entry
    // per finger.
    if (int known = FindFinger(device, finger, false); known >= 0) {
        return known;
    }
    int id = 0;
    // With ids 0 and 2 taken, 0 is refused and 1 is returned. The search ends because the table is
    // finite.
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; })) {
        ++id;
    }
    fingers_.push_back({device, finger, id});
    return id;
}

int SdlEventTranslator::FindFinger(std::int64_t device, std::int64_t finger, bool release) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(),
                           [&](const Finger& f) { return f.device == device && f.finger == finger; });
    if (it == fingers_.end()) {
        return -1;
    }
    // The id is copied first because erase invalidates the iterator.
    const int id = it->id;
    if (release) {
        fingers_.erase(it);
    }
    return id;
}

void SdlEventTranslator::Translate(const SDL_Event& event, std::vector<InputEvent>& out) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                out.push_back(InputEvent::PointerMove(MousePixel(event.motion.x, event.motion.y)));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                const Vec2 at = MousePixel(event.button.x, event.button.y);
                out.push_back(event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::PointerDown(at)
                                                                : InputEvent::PointerUp(at));
            }
            break;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) {
                break;
            }
            // preciseY carries fractions of a notch; the whole-number y stands in when it is zero.
            float notches =
                event.wheel.preciseY != 0.0f ? event.wheel.preciseY : static_cast<float>(event.wheel.y);
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                notches = -notches;
            }
            // A purely sideways scroll has no vertical part and produces no event.
            if (notches != 0.0f) {
                out.push_back(InputEvent::Wheel(notches));
            }
            break;
        }
        case SDL_FINGERDOWN: {
            const int id = BeginFinger(event.tfinger.touchId, event.tfinger.fingerId);
            out.push_back(InputEvent::TouchBegin(id, FingerPixel(event.tfinger.x, event.tfinger.y)));
            break;
        }
        case SDL_FINGERMOTION: {
            const int id = FindFinger(event.tfinger.touchId, event.tfinger.fingerId, false);
            if (id >= 0) {
                out.push_back(InputEvent::TouchMove(id, FingerPixel(event.tfinger.x, event.tfinger.y)));
            }
            break;
        }
        case SDL_FINGERUP: {
            // The id is released here yet still goes out with this TouchEnd; the next finger to
            // land may receive the same one.
            const int id = FindFinger(event.tfinger.touchId, event.tfinger.fingerId, true);
            if (id >= 0) {
                out.push_back(InputEvent::TouchEnd(id, FingerPixel(event.tfinger.x, event.tfinger.y)));
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace platform
