#pragma once
// The desktop's input source: at each input step of the frame it drains SDL's event queue, feeds pointer,
// touch and wheel events to the frame's accumulator and hands every event that gave no input (quit, window,
// controller, other buttons) to the observer the platform set.
#include <functional>
#include <vector>

#include "engine/input/InputSource.h"
#include "platform/sdl/SdlEventTranslator.h"

union SDL_Event;

namespace platform {

class SdlInputSource final : public engine::IInputSource {
  public:
    using Observer = std::function<void(const SDL_Event&)>;

    void SetObserver(Observer observer) { observer_ = std::move(observer); }
    SdlEventTranslator& Translator() { return translator_; }

    void Poll(double timeSeconds, int frame, engine::InputAccumulator& accumulator) override;
    // Drains the queue outside a frame (waiting screens, start-up); input events are fed to `accumulator`.
    void Pump(engine::InputAccumulator& accumulator);

  private:
    SdlEventTranslator translator_;
    Observer observer_;
    std::vector<engine::InputEvent> scratch_;
};

}  // namespace platform
