#pragma once
// The browser's input source. Touch, mouse and wheel events arrive between frames through emscripten's html5
// callbacks; WebEventTranslator turns them into engine events, which wait here until the frame's input step
// (Poll) hands them to the accumulator in arrival order. Touches, presses and the wheel on the canvas are
// kept from the page (no scrolling, zooming, text selection or emulated mouse events after a touch); mouse
// moves and releases are followed on the whole window, so a drag that leaves the canvas still ends. When the
// page loses focus or is hidden, fingers down are cancelled and a held button released (see ReleaseAll).
#include <functional>
#include <vector>

#include "engine/input/InputSource.h"
#include "platform/web/WebEventTranslator.h"

namespace platform {

class WebCanvas;

class WebInput final : public engine::IInputSource {
  public:
    // Registers the callbacks on `canvas` (which must outlive this object) and the window.
    explicit WebInput(const WebCanvas& canvas);
    ~WebInput() override;
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // Called at each tap end and mouse press: what browsers count as the user's gesture.
    void SetGestureObserver(std::function<void()> observer) { gesture_ = std::move(observer); }
    // The canvas's size changed: the mapping follows.
    void SyncSizes();
    WebEventTranslator& Translator() { return translator_; }

    void Poll(double timeSeconds, int frame, engine::InputAccumulator& accumulator) override;
    std::size_t Pending() const { return pending_.size(); }

    // Engine-internal: the callbacks' entry points.
    void OnTouch(WebTouchKind kind, const WebTouchPoint* points, std::size_t count);
    void OnMouse(WebMouseKind kind, int button, double clientX, double clientY);
    void OnWheel(double deltaY, int deltaMode);
    void OnFocusLost();

  private:
    void Gesture();

    const WebCanvas& canvas_;
    WebEventTranslator translator_;
    std::vector<engine::InputEvent> pending_;
    std::function<void()> gesture_;
};

}  // namespace platform
