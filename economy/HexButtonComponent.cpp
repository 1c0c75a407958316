/*
 * Passes presses of the Button on the same object on to OnPointerDownEvent, so that BuyHexSystem
 * can subscribe to this component without handling the Button itself.
 */
#include "economy/HexButtonComponent.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

ENGINE_REGISTER(HexButtonComponent)

void HexButtonComponent::Describe(engine::Fields& f) {
    Component::Describe(f);
    f.Field("buttonImage", buttonImage);
}

void HexButtonComponent::Awake() {
    if (auto* button = gameObject()->GetComponent<engine::Button>()) {
        button_ = button;
        button->onPointerDown.AddListener(this, &HexButtonComponent::OnPointerDown);
    }
}

void HexButtonComponent::OnDestroy() {
    // The weak reference is empty if Awake found no button or the button is already gone.
    if (engine::Button* button = button_.Get()) {
        button->onPointerDown.RemoveListener(this, &HexButtonComponent::OnPointerDown);
    }
}

void HexButtonComponent::OnPointerDown() {
    if (OnPointerDownEvent.Count() > 0) {
        OnPointerDownEvent.Invoke();
    }
}
