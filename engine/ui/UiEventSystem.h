#pragma once
// Routes the primary pointer to UI buttons, once per frame (the frame loop's pointer step, before pointer
// events on colliders). In one Process call:
//   1. the UI is laid out and hit-tested at the pointer position; PointerOverUi() is true when any
//      raycast-target image is under the pointer (kept for the whole frame, even if a listener then hides it,
//      so a press that landed on the UI never also reaches the board);
//   2. on button down, the button under the pointer (see Button.h), if interactable, becomes the pressed
//      button and runs onPointerDown;
//   3. on button up, if the pointer is over the pressed button and it is still interactable, it runs onClick.
//      A press and release within one frame gives both, with a fresh hit test after the down listeners.
// A listener may destroy anything, its own button included: a destroyed button is not touched again (its
// remaining listeners do not run). Main thread only.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/InputState.h"
#include "engine/ui/Button.h"

namespace engine {

class Scene;

class UiEventSystem {
  public:
    void Process(Scene& scene, const InputState& input);

    bool PointerOverUi() const { return pointerOverUi_; }
    // The button the pointer went down on and has not yet been released over; null otherwise.
    Button* PressedButton() const { return pressed_.Get(); }
    // The pressed button while the pointer is over it (a release now would click it); null otherwise.
    Button* HeldOver() const { return pressedUnderPointer_ ? pressed_.Get() : nullptr; }
    void Reset();

    // The instance the frame loop drives.
    static UiEventSystem& Shared();

  private:
    WeakRef<Button> pressed_;
    bool pressedUnderPointer_ = false;
    bool pointerOverUi_ = false;
};

// UiEventSystem::Shared().Process(scene, input), for the frame loop.
void ProcessUiEvents(Scene& scene, const InputState& input);
// UiEventSystem::Shared().PointerOverUi(): pass it to the collider pointer events as `blockedByUi`.
bool PointerOverUi();

// The button that would take a press at `screenPoint`: the nearest enabled Button on or above the topmost
// raycast-target image there, interactable or not; null when there is none. Lays the UI out first.
Button* ButtonUnder(Scene& scene, Vec2 screenPoint);

}  // namespace engine
