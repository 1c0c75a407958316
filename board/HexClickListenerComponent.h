#pragma once
// Sits on a cell's collider and reports the pointer pressing on the cell and the pointer moving onto it
// (button held or not), each carrying the cell. An event nobody subscribed to is not raised. `hex` is the
// HexComponent of the parent object, found when the listener is created.
#include "engine/core/Component.h"
#include "framework/Event.h"

class HexComponent;

class HexClickListenerComponent final : public engine::Component {
    ENGINE_OBJECT(HexClickListenerComponent, engine::Component)

  public:
    Vantor::Event<HexComponent*> OnMouseDownEvent;
    Vantor::Event<HexComponent*> OnMouseEnterEvent;
    HexComponent* hex = nullptr;

    void Awake() override;
    void OnMouseDown() override;
    void OnMouseEnter() override;
    void Describe(engine::Fields& f) override;
};
