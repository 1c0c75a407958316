#pragma once
// Keeps the driver at most one frame behind the game. A driver queues the frames it is handed; when the loop
// hands them over faster than they are drawn (a software rasterizer, a screenshot run that does not wait for
// the display) the queue, and the driver's memory with it, grows for as long as the program runs. After each
// presented frame this waits until the frame before it has been drawn, so the GPU still works on one frame
// while the game prepares the next.
#include "render/GL.h"

namespace hexhold {

class FramesInFlight {
  public:
    FramesInFlight() = default;
    ~FramesInFlight();
    FramesInFlight(const FramesInFlight&) = delete;
    FramesInFlight& operator=(const FramesInFlight&) = delete;

    // Right after the frame was presented.
    void Presented();

  private:
    GLsync previous_ = nullptr;
};

}  // namespace hexhold
