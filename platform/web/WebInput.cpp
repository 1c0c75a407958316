/*
 * Receives the browser's callbacks and queues engine events until the frame polls them. The free
 * functions unpack emscripten's structures and forward to the WebInput passed as user data; its
 * On... methods make positions relative to the canvas and let the translator append to pending_.
 * Poll then empties that queue into the accumulator. The mapping depends on the canvas's current
 * corner and on the sizes last copied by SyncSizes, so SyncSizes must follow each change of the
 * canvas's size.
 */
#include "platform/web/WebInput.h"

#include <algorithm>
#include <cstdint>

#include <emscripten/html5.h>

#include "platform/web/WebCanvas.h"

namespace platform {

namespace {

EM_BOOL OnTouchEvent(int type, const EmscriptenTouchEvent* event, void* user) {
    auto* input = static_cast<WebInput*>(user);
    WebTouchKind kind = WebTouchKind::Move;
    switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
            kind = WebTouchKind::Start;
            break;
        case EMSCRIPTEN_EVENT_TOUCHEND:
            kind = WebTouchKind::End;
            break;
        case EMSCRIPTEN_EVENT_TOUCHCANCEL:
            kind = WebTouchKind::Cancel;
            break;
        // Touch move is the one other type registered with this callback, and kind already says
        // Move.
        default:
            break;
    }
    WebTouchPoint points[32];
    // Bounds the copy to the local array; touches past the 32nd are left out.
    const int count = std::min(event->numTouches, 32);
    for (int i = 0; i < count; ++i) {
        const EmscriptenTouchPoint& t = event->touches[i];
        points[i] = WebTouchPoint{static_cast<std::int64_t>(t.identifier), static_cast<double>(t.clientX),
                                  static_cast<double>(t.clientY), t.isChanged != 0};
    }
    input->OnTouch(kind, points, static_cast<std::size_t>(count));
    // Declining the default stops scrolling, pinch zoom, double-tap zoom and the emulated mouse events.
    return EM_TRUE;
}

EM_BOOL OnMouseEvent(int type, const EmscriptenMouseEvent* event, void* user) {
    auto* input = static_cast<WebInput*>(user);
    const double x = static_cast<double>(event->clientX);
    const double y = static_cast<double>(event->clientY);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            input->OnMouse(WebMouseKind::Down, event->button, x, y);
            // No text selection or drag of the page from the canvas.
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            input->OnMouse(WebMouseKind::Up, event->button, x, y);
            // This callback is registered on the window, so the default is left alone for the rest
            // of the page.
            return EM_FALSE;
        default:
            input->OnMouse(WebMouseKind::Move, event->button, x, y);
            return EM_FALSE;
    }
}

EM_BOOL OnWheelEvent(int, const EmscriptenWheelEvent* event, void* user) {
    static_cast<WebInput*>(user)->OnWheel(event->deltaY, static_cast<int>(event->deltaMode));
    // No page scroll, and no page zoom on a pinch of a touchpad (which arrives as a wheel with ctrl).
    return EM_TRUE;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* user) {
    static_cast<WebInput*>(user)->OnFocusLost();
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* user) {
    // The event also fires when the page becomes visible again, and then there is nothing to
    // release.
    if (event->hidden) {
        static_cast<WebInput*>(user)->OnFocusLost();
    }
    return EM_FALSE;
}

// One list serves both directions: a null callback removes the handler, so a handler added here is
// also taken off by the destructor.
void Register(const char* canvas, void* user, bool on) {
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_touchstart_callback(canvas, user, EM_FALSE, on ? OnTouchEvent : nullptr);
    emscripten_set_touchmove_callback(canvas, user, EM_FALSE, on ? OnTouchEvent : nullptr);
    emscripten_set_touchend_callback(canvas, user, EM_FALSE, on ? OnTouchEvent : nullptr);
    emscripten_set_touchcancel_callback(canvas, user, EM_FALSE, on ? OnTouchEvent : nullptr);
    emscripten_set_mousedown_callback(canvas, user, EM_FALSE, on ? OnMouseEvent : nullptr);
    // Move and release go to the window while the press stays on the canvas, so a press elsewhere
    // on the page starts nothing here.
    emscripten_set_mousemove_callback(window, user, EM_FALSE, on ? OnMouseEvent : nullptr);
    emscripten_set_mouseup_callback(window, user, EM_FALSE, on ? OnMouseEvent : nullptr);
    emscripten_set_wheel_callback(canvas, user, EM_FALSE, on ? OnWheelEvent : nullptr);
    emscripten_set_blur_callback(window, user, EM_FALSE, on ? OnBlur : nullptr);
    emscripten_set_visibilitychange_callback(user, EM_FALSE, on ? OnVisibility : nullptr);
}

}  // namespace

WebInput::WebInput(const WebCanvas& canvas) : canvas_(canvas) {
    // Sizes come before the callbacks, so the first event is not mapped with the translator's 1x1
    // default.
    SyncSizes();
    Register(canvas_.Selector().c_str(), this, true);
}

WebInput::~WebInput() {
    // The callbacks hold a raw pointer to this object and must be gone before it is. The selector
    // is read from the canvas, which therefore has to be alive still.
    Register(canvas_.Selector().c_str(), this, false);
}

void WebInput::SyncSizes() {
    translator_.SetSizes(canvas_.CssWidth(), canvas_.CssHeight(), canvas_.PixelWidth(),
                         canvas_.PixelHeight());
}

void WebInput::Gesture() {
    if (gesture_) {
        gesture_();
    }
}

void WebInput::OnTouch(WebTouchKind kind, const WebTouchPoint* points, std::size_t count) {
    std::vector<WebTouchPoint> local(points, points + count);
    for (WebTouchPoint& p : local) {
        // Touches arrive in viewport coordinates: with the canvas's left edge at 30, a clientX of
        // 130 becomes 100. The change is made on a copy because the caller's points are const.
        p.x -= canvas_.Left();
        p.y -= canvas_.Top();
    }
    translator_.Touch(kind, local, pending_);
    // A cancelled touch is no tap, so it does not count as a gesture.
    if (kind == WebTouchKind::End) {
        Gesture();
    }
}

void WebInput::OnMouse(WebMouseKind kind, int button, double clientX, double clientY) {
    translator_.Mouse(kind, button, clientX - canvas_.Left(), clientY - canvas_.Top(), pending_);
    // Presses and releases of any button count, though the translator makes events of the left one
    // alone.
    if (kind != WebMouseKind::Move) {
        Gesture();
    }
}

void WebInput::OnWheel(double deltaY, int deltaMode) {
    // Checked before the cast, so that only values the enum names reach the translator.
    if (deltaMode < 0 || deltaMode > 2) {
        return;
    }
    translator_.Wheel(deltaY, static_cast<WebWheelMode>(deltaMode), pending_);
}

void WebInput::OnFocusLost() {
    // Blur and hiding may both report the same switch of tabs; the second call finds nothing held
    // and queues nothing. The releases wait for the next Poll like other events.
    translator_.ReleaseAll(pending_);
}

void WebInput::Poll(double /*timeSeconds*/, int /*frame*/, engine::InputAccumulator& accumulator) {
    for (const engine::InputEvent& event : pending_) {
        accumulator.Add(event);
    }
    // Each event is handed over once; the next frame starts with an empty queue.
    pending_.clear();
}

}  // namespace platform
