/*
 * Passes SDL events one at a time through the translator into the accumulator; Poll ignores its
 * time and frame and only pumps.
 */
#include "platform/sdl/SdlInputSource.h"

#include <SDL.h>

namespace platform {

void SdlInputSource::Poll(double /*timeSeconds*/, int /*frame*/, engine::InputAccumulator& accumulator) {
    Pump(accumulator);
}

void SdlInputSource::Pump(engine::InputAccumulator& accumulator) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // Cleared per event, so the emptiness test below speaks of this event alone.
        scratch_.clear();
        translator_.Translate(event, scratch_);
        for (const engine::InputEvent& input : scratch_) {
            accumulator.Add(input);
        }
        if (scratch_.empty() && observer_) {
            observer_(event);
        }
    }
}

}  // namespace platform
