/*
 * Passes queued events on in the order they were pushed, then empties the queue so none arrives
 * twice.
 */
#include "app/playtest/QueuedInput.h"

#include "engine/input/InputAccumulator.h"

namespace playtest {

void QueuedInput::Poll(double /*timeSeconds*/, int /*frame*/, engine::InputAccumulator& accumulator) {
    for (const engine::InputEvent& event : pending_) {
        accumulator.Add(event);
    }
    pending_.clear();
}

}  // namespace playtest
