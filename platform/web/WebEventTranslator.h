#pragma once
// Turns the browser's pointer input into engine InputEvents. Plain C++ (no emscripten), so the same code runs
// in the browser build and in native tests. The browser measures in CSS pixels from the canvas's top-left
// corner; the engine wants canvas pixels (the drawing buffer, CSS size times devicePixelRatio) from the
// bottom-left corner. The mapping is the desktop's, so one gesture gives one engine input on both platforms:
//   mouse  (x, y) -> (x * sx, pixelHeight - 1 - y * sy)   (a pixel index, as the desktop's mouse)
//   touch  (x, y) -> (x * sx, pixelHeight - y * sy)       (a position, as the desktop's fingers)
// with s = pixel size / CSS size. Only the left button (0) is the primary pointer. Wheel deltas become
// notches, positive away from the user: 100 CSS pixels, 3 lines or one page make one notch. Browser touch
// identifiers (any long, reused or huge on some browsers) become small engine ids, the lowest free one at
// each start, held until the finger lifts; a move or end of a touch never seen to start is dropped.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/input/InputEvent.h"

namespace platform {

enum class WebMouseKind { Down, Move, Up };
enum class WebTouchKind { Start, Move, End, Cancel };

// DOM WheelEvent.deltaMode.
enum class WebWheelMode { Pixel = 0, Line = 1, Page = 2 };

// One entry of a touch event: every finger on the screen, with `changed` set on those the event is about (the
// DOM's changedTouches), as emscripten's EmscriptenTouchPoint reports them.
struct WebTouchPoint {
    std::int64_t identifier = 0;
    double x = 0.0;  // CSS pixels from the canvas's left edge
    double y = 0.0;  // CSS pixels from the canvas's top edge
    bool changed = true;
};

class WebEventTranslator {
  public:
    static constexpr double kPixelsPerNotch = 100.0;
    static constexpr double kLinesPerNotch = 3.0;

    // The canvas's CSS size and its drawing buffer in pixels. Sizes below one are taken as one, so a hidden
    // canvas keeps the ratios finite.
    void SetSizes(double cssWidth, double cssHeight, int pixelWidth, int pixelHeight);

    // Each call appends the engine events for one browser event to `out`.
    void Mouse(WebMouseKind kind, int button, double x, double y, std::vector<engine::InputEvent>& out);
    void Touch(WebTouchKind kind, const WebTouchPoint* points, std::size_t count,
               std::vector<engine::InputEvent>& out);
    void Touch(WebTouchKind kind, const std::vector<WebTouchPoint>& points,
               std::vector<engine::InputEvent>& out) {
        Touch(kind, points.data(), points.size(), out);
    }
    void Wheel(double deltaY, WebWheelMode mode, std::vector<engine::InputEvent>& out);

    // The page lost focus or was hidden: the browser may never send the matching ends, so every finger down
    // is cancelled and a held mouse button released where it was last seen. Without that a drag in progress
    // would wait for a release that never comes.
    void ReleaseAll(std::vector<engine::InputEvent>& out);

    std::size_t ActiveTouches() const { return fingers_.size(); }
    bool MouseHeld() const { return mouseHeld_; }

  private:
    engine::Vec2 MousePixel(double x, double y) const;
    engine::Vec2 TouchPixel(double x, double y) const;
    struct Finger {
        std::int64_t identifier;
        int id;
        engine::Vec2 at;
    };
    // The finger with this identifier, started now unless it is down already.
    Finger& BeginFinger(std::int64_t identifier);
    // Null when unknown.
    Finger* FindFinger(std::int64_t identifier);

    double cssWidth_ = 1.0;
    double cssHeight_ = 1.0;
    int pixelWidth_ = 1;
    int pixelHeight_ = 1;
    bool mouseHeld_ = false;
    engine::Vec2 mouseAt_{0.0f, 0.0f};
    std::vector<Finger> fingers_;  // in the order they started
};

}  // namespace platform
