/*
 * Maps browser positions to engine pixels and remembers what is held down between events. Mouse
 * and Touch convert a position with the sizes from the last SetSizes call, update the held state
 * and append to the caller's vector, while Wheel neither reads nor changes any state. The
 * remembered positions serve ReleaseAll, which must end touches and a press without an event that
 * says where they are. Until SetSizes has run the canvas counts as one pixel by one, so positions
 * mean nothing before it.
 */
#include "platform/web/WebEventTranslator.h"

#include <algorithm>
#include <cmath>

namespace platform {

using engine::InputEvent;
using engine::Vec2;

void WebEventTranslator::SetSizes(double cssWidth, double cssHeight, int pixelWidth, int pixelHeight) {
    // NaN fails every comparison, so it also ends up as one.
    cssWidth_ = cssWidth >= 1.0 ? cssWidth : 1.0;
    cssHeight_ = cssHeight >= 1.0 ? cssHeight : 1.0;
    pixelWidth_ = std::max(pixelWidth, 1);
    pixelHeight_ = std::max(pixelHeight, 1);
}

// The result is a pixel index, so the top edge is row pixelHeight_ - 1. With a 400x300 CSS canvas
// and an 800x600 buffer, (10, 20) gives (20, 559). Nothing is clamped: a position outside the
// canvas gives coordinates outside the buffer.
Vec2 WebEventTranslator::MousePixel(double x, double y) const {
    const double sx = pixelWidth_ / cssWidth_;
    const double sy = pixelHeight_ / cssHeight_;
    return Vec2(static_cast<float>(x * sx), static_cast<float>((pixelHeight_ - 1) - y * sy));
}

Vec2 WebEventTranslator::TouchPixel(double x, double y) const {
    // Through the fraction of the canvas, as the desktop's fingers arrive, so both round alike.
    const float fx = static_cast<float>(x / cssWidth_);
    const float fy = static_cast<float>(y / cssHeight_);
    // The same 400x300 canvas and 800x600 buffer turn (100, 75) into the fractions 0.25 and 0.25,
    // then into (200, 450).
    return Vec2(fx * static_cast<float>(pixelWidth_), (1.0f - fy) * static_cast<float>(pixelHeight_));
}

// The reference points into fingers_ and holds only until the vector next grows or shrinks.
WebEventTranslator::Finger& WebEventTranslator::BeginFinger(std::int64_t identifier) {
    if (Finger* known = FindFinger(identifier)) {
        return *known;
    }
    int id = 0;
    // Ids are reused while others stay down: with 0 and 1 down, lifting 0 gives the next finger 0
    // again. It is appended behind 1, so the vector's order is not the order of ids.
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; })) {
        ++id;
    }
    fingers_.push_back({identifier, id, Vec2(0.0f)});
    return fingers_.back();
}

WebEventTranslator::Finger* WebEventTranslator::FindFinger(std::int64_t identifier) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(),
                           [identifier](const Finger& f) { return f.identifier == identifier; });
    return it == fingers_.end() ? nullptr : &*it;
}

void WebEventTranslator::Mouse(WebMouseKind kind, int button, double x, double y,
                               std::vector<InputEvent>& out) {
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return;
    }
    const Vec2 at = MousePixel(x, y);
    switch (kind) {
        case WebMouseKind::Move:
            mouseAt_ = at;
            out.push_back(InputEvent::PointerMove(at));
            break;
        case WebMouseKind::Down:
            if (button == 0) {
                mouseAt_ = at;
                mouseHeld_ = true;
                out.push_back(InputEvent::PointerDown(at));
            }
            break;
        case WebMouseKind::Up:
            if (button == 0) {
                mouseAt_ = at;
                mouseHeld_ = false;
                out.push_back(InputEvent::PointerUp(at));
            }
            break;
    }
}

void WebEventTranslator::Touch(WebTouchKind kind, const WebTouchPoint* points, std::size_t count,
                               std::vector<InputEvent>& out) {
    for (std::size_t i = 0; i < count; ++i) {
        const WebTouchPoint& p = points[i];
        // Fingers that merely rest on the screen are listed too; without this check an end event
        // would lift them all.
        if (!p.changed || !std::isfinite(p.x) || !std::isfinite(p.y)) {
            continue;
        }
        const Vec2 at = TouchPixel(p.x, p.y);
        switch (kind) {
            case WebTouchKind::Start: {
                Finger& finger = BeginFinger(p.identifier);
                finger.at = at;
                out.push_back(InputEvent::TouchBegin(finger.id, at));
                break;
            }
            case WebTouchKind::Move:
                if (Finger* finger = FindFinger(p.identifier)) {
                    finger->at = at;
                    out.push_back(InputEvent::TouchMove(finger->id, at));
                }
                break;
            case WebTouchKind::End:
            case WebTouchKind::Cancel:
                if (Finger* finger = FindFinger(p.identifier)) {
                    // Copied before the erase, after which the pointer would refer to the next
                    // finger or past the end.
                    const int id = finger->id;
                    fingers_.erase(fingers_.begin() + (finger - fingers_.data()));
                    out.push_back(kind == WebTouchKind::End ? InputEvent::TouchEnd(id, at)
                                                            : InputEvent::TouchCancel(id, at));
                }
                break;
        }
    }
}

void WebEventTranslator::Wheel(double deltaY, WebWheelMode mode, std::vector<InputEvent>& out) {
    if (!std::isfinite(deltaY) || deltaY == 0.0) {
        return;
    }
    // Stays zero for a mode outside the enum, which the check below the switch relies on. A pixel
    // delta of 250 makes 2.5 notches and is sent as -2.5.
    double notches = 0.0;
    switch (mode) {
        case WebWheelMode::Pixel:
            notches = deltaY / kPixelsPerNotch;
            break;
        case WebWheelMode::Line:
            notches = deltaY / kLinesPerNotch;
            break;
        case WebWheelMode::Page:
            notches = deltaY;
            break;
    }
    if (notches == 0.0) {
        return;  // a mode this code does not know
    }
    // The DOM's positive deltaY scrolls the page down: the wheel turned towards the user.
    out.push_back(InputEvent::Wheel(static_cast<float>(-notches)));
}

void WebEventTranslator::ReleaseAll(std::vector<InputEvent>& out) {
    for (const Finger& f : fingers_) {
        out.push_back(InputEvent::TouchCancel(f.id, f.at));
    }
    // An end that still arrives later finds no finger and is dropped, so a touch is not ended
    // twice.
    fingers_.clear();
    if (mouseHeld_) {
        mouseHeld_ = false;
        out.push_back(InputEvent::PointerUp(mouseAt_));
    }
}

}  // namespace platform
