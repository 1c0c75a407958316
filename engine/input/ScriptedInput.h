#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputScript.h"
#include "engine/input/InputSource.h"

namespace engine {

// Replays timed events (see InputScript.h) as a frame's input. Each Poll hands over, in script line
// order, every event not yet handed over whose frame has come (frame <= the polled frame) or whose
// time has come (time <= the polled clock, within a nanosecond so that 1.5 s is reached on frame 90
// of a 60 Hz clock despite rounding). An event whose moment was skipped arrives at the next poll; none
// is lost or repeated.
class ScriptedInput : public IInputSource {
  public:
    explicit ScriptedInput(std::vector<ScriptedEvent> events);
    static ScriptedInput FromText(std::string_view text, std::string_view sourceName = "input script");
    static ScriptedInput FromFile(const std::string& path);

    void Poll(double timeSeconds, int frame, InputAccumulator& accumulator) override;

    std::size_t PendingCount() const { return events_.size() - delivered_; }
    bool Finished() const { return PendingCount() == 0; }

  private:
    std::vector<ScriptedEvent> events_;
    std::vector<bool> sent_;
    std::size_t delivered_ = 0;
};

}  // namespace engine
