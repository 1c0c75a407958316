#pragma once
// One step of the tutorial as the scene sets it up: the objects that show while the step lasts (hints,
// arrows, overlays) and the objects the step hides when it begins. `step` only labels the entry for the
// designer; the tutorial picks entries by their position.
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "model/ETutorState.h"

struct TutorStep {
    ETutorState step = ETutorState::installHex;
    // Shown when the step begins, hidden when it ends.
    std::vector<engine::GameObject*> activateObjects;
    // Hidden when the step begins.
    std::vector<engine::GameObject*> deactivateObjects;

    void Describe(engine::Fields& f) {
        f.Field("step", step);
        f.Field("activateObjects", activateObjects);
        f.Field("deactivateObjects", deactivateObjects);
    }
};
