#pragma once

#include "engine/input/InputAccumulator.h"

namespace engine {

// Where a frame's raw input comes from: a platform's event queue, or a script in tests and the sim.
// The frame loop calls Poll once per frame, before it builds that frame's InputState; `timeSeconds`
// is the loop's clock for the frame and `frame` its frame count.
class IInputSource {
  public:
    virtual ~IInputSource() = default;
    virtual void Poll(double timeSeconds, int frame, InputAccumulator& accumulator) = 0;

  protected:
    IInputSource() = default;
    IInputSource(const IInputSource&) = default;
    IInputSource& operator=(const IInputSource&) = default;
};

}  // namespace engine
