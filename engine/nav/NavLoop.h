#pragma once
// Wires navigation into a frame loop: at FramePhase::Navigation the active scene's agents move by the
// frame's game delta time.
namespace engine {

class FrameLoop;

void AddNavigationStep(FrameLoop& loop);

}  // namespace engine
