#pragma once
// Input the headless tools hand to the game: events queued now arrive in the next frame's input step, through
// the same accumulator a platform's events go through. An observer sees every event with the frame it arrives
// in (what a recording keeps).
#include <functional>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/InputSource.h"

namespace playtest {

class QueuedInput final : public engine::IInputSource {
  public:
    void Push(const engine::InputEvent& event) { pending_.push_back(event); }
    void Poll(double timeSeconds, int frame, engine::InputAccumulator& accumulator) override;

  private:
    std::vector<engine::InputEvent> pending_;
};

}  // namespace playtest
