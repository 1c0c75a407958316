/*
 * Hooks navigation into the frame loop; the hook looks up the active scene on each run and keeps a
 * reference to the loop.
 */
#include "engine/nav/NavLoop.h"

#include "engine/core/Scene.h"
#include "engine/loop/FrameLoop.h"
#include "engine/nav/NavWorld.h"

namespace engine {

void AddNavigationStep(FrameLoop& loop) {
    loop.AddHook(FramePhase::Navigation,
                 [&loop] { NavWorld::StepScene(*Scene::Active(), loop.Time().deltaTime); });
}

}  // namespace engine
