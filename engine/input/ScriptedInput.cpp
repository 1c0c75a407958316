/*
 * Feeds script events to the accumulator once their frame or time has come. Poll scans the whole
 * list, since lines need not be in time order, and marks what it has sent.
 */
#include "engine/input/ScriptedInput.h"

#include <utility>

namespace engine {

namespace {

constexpr double kTimeSlack = 1e-9;

bool IsDue(const ScriptedEvent& e, double timeSeconds, int frame) {
    return e.trigger == ScriptedEvent::Trigger::Frame ? e.frame <= frame : e.time <= timeSeconds + kTimeSlack;
}

}  // namespace

// sent_ takes its size from events_ after the move, so events_ must stay declared first.
ScriptedInput::ScriptedInput(std::vector<ScriptedEvent> events)
    : events_(std::move(events)), sent_(events_.size(), false) {}

ScriptedInput ScriptedInput::FromText(std::string_view text, std::string_view sourceName) {
    return ScriptedInput(ParseInputScript(text, sourceName));
}

ScriptedInput ScriptedInput::FromFile(const std::string& path) {
    return ScriptedInput(LoadInputScript(path));
}

void ScriptedInput::Poll(double timeSeconds, int frame, InputAccumulator& accumulator) {
    for (std::size_t i = 0; i < events_.size(); ++i) {
        if (!sent_[i] && IsDue(events_[i], timeSeconds, frame)) {
            // Marked before Add, so an event is not sent again if Add throws.
            sent_[i] = true;
            ++delivered_;
            accumulator.Add(events_[i].event);
        }
    }
}

}  // namespace engine
