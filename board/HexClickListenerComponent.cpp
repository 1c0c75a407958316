/*
 * Awake looks up the cell once, and both pointer handlers then hand that cached pointer to their
 * subscribers.
 */
#include "board/HexClickListenerComponent.h"

#include "board/HexComponent.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

ENGINE_REGISTER(HexClickListenerComponent)

void HexClickListenerComponent::Describe(engine::Fields& f) {
    Component::Describe(f);
    f.Field("hex", hex, engine::kRuntime);
}

void HexClickListenerComponent::Awake() {
    engine::GameObject* parent = gameObject()->Parent();
    // Null without a parent or when the parent has no HexComponent; subscribers then receive null.
    hex = parent != nullptr ? parent->GetComponent<HexComponent>() : nullptr;
}

void HexClickListenerComponent::OnMouseDown() {
    if (OnMouseDownEvent.Count() > 0) {
        OnMouseDownEvent.Invoke(hex);
    }
}

void HexClickListenerComponent::OnMouseEnter() {
    if (OnMouseEnterEvent.Count() > 0) {
        OnMouseEnterEvent.Invoke(hex);
    }
}
