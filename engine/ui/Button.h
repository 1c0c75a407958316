#pragma once
// A pressable element. A press lands on the button when the topmost raycast-target image under the pointer is
// on the button's object or below it (the nearest enabled Button above that image takes it). Then:
//   - pointer down on an interactable button runs onPointerDown;
//   - onClick runs when the pointer goes up over the same button it went down on, and the button is still
//     interactable.
// A non-interactable (or disabled) button runs nothing, but its images still cover what lies beneath them.
// Listeners are run-time subscriptions: they are neither saved nor copied with a template.
#include "engine/core/Component.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button final : public Component {
    ENGINE_OBJECT(Button, Component)

  public:
    bool interactable = true;

    UiEvent onClick;
    UiEvent onPointerDown;

    // Interactable, enabled and on an object active in the hierarchy.
    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }

    void Describe(Fields& fields) override;
};

}  // namespace engine
