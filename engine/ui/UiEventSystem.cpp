/*
 * Turns the pointer's state in a frame into button events, in the order layout, hit test, press,
 * release. The press is carried from one frame to the next by a weak reference, so a button
 * destroyed in between simply reads as null. HandlerFor decides which button a set of hits belongs
 * to, for presses, releases and ButtonUnder alike.
 */
#include "engine/ui/UiEventSystem.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiLayout.h"

namespace engine {

namespace {

// Only the topmost image counts: if no enabled button is found on or above it, images behind it
// get no chance. A root canvas's own object is still searched before the climb ends.
Button* HandlerFor(const std::vector<Image*>& hits) {
    if (hits.empty()) {
        return nullptr;
    }
    for (const GameObject* go = hits.front()->gameObject(); go != nullptr; go = go->Parent()) {
        for (Button* button : go->GetComponents<Button>()) {
            if (button->Enabled()) {
                return button;
            }
        }
        if (const Canvas* canvas = go->GetComponent<Canvas>(); canvas != nullptr && canvas->IsRootCanvas()) {
            break;
        }
    }
    return nullptr;
}

// Runs `event` of `button` for as long as the button lives.
void Run(Button* button, UiEvent Button::*event) {
    const WeakRef<Button> ref(button);
    (button->*event).Invoke([&ref] { return ref.Get() != nullptr; });
}

}  // namespace

UiEventSystem& UiEventSystem::Shared() {
    static UiEventSystem system;
    return system;
}

void UiEventSystem::Reset() {
    pressed_ = WeakRef<Button>();
    pressedUnderPointer_ = false;
    pointerOverUi_ = false;
}

void UiEventSystem::Process(Scene& scene, const InputState& input) {
    const Vec2 pointer = input.MousePosition();
    UpdateUiLayout(scene);
    // This does no layout itself, so it must follow UpdateUiLayout.
    std::vector<Image*> hits = ui_detail::RaycastLaidOut(scene, pointer);
    pointerOverUi_ = !hits.empty();

    const bool down = input.GetMouseButtonDown(0);
    if (down) {
        // Forgets an earlier press whose release was not seen.
        pressed_ = WeakRef<Button>();
        Button* button = HandlerFor(hits);
        if (button != nullptr && button->IsInteractable()) {
            // Set before the listeners run, so they can already see it through PressedButton.
            pressed_ = button;
            Run(button, &Button::onPointerDown);
        }
    }
    // Without the null check, no press and no button under the pointer would compare as equal.
    pressedUnderPointer_ = pressed_.Get() != nullptr && HandlerFor(hits) == pressed_.Get();
    if (input.GetMouseButtonUp(0)) {
        pressedUnderPointer_ = false;
        Button* pressed = pressed_.Get();
        // Cleared before onClick runs, so click listeners find no pressed button.
        pressed_ = WeakRef<Button>();
        if (pressed == nullptr) {
            return;
        }
        if (down) {
            // The down listeners may have changed the UI: what is under the pointer now decides.
            UpdateUiLayout(scene);
            hits = ui_detail::RaycastLaidOut(scene, pointer);
        }
        if (HandlerFor(hits) == pressed && pressed->IsInteractable()) {
            Run(pressed, &Button::onClick);
        }
    }
}

void ProcessUiEvents(Scene& scene, const InputState& input) {
    UiEventSystem::Shared().Process(scene, input);
}

bool PointerOverUi() {
    return UiEventSystem::Shared().PointerOverUi();
}

Button* ButtonUnder(Scene& scene, Vec2 screenPoint) {
    return HandlerFor(RaycastUi(scene, screenPoint));
}

}  // namespace engine
