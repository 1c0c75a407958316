#pragma once
// The buy button. The user interface's pointer-down on the button (the Button on the same object) raises
// OnPointerDownEvent: the press itself starts a placement, so the player presses and drags straight onto
// the board. `buttonImage` is the button's picture; the game does not change it.
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/Event.h"

class HexButtonComponent final : public engine::Component {
    ENGINE_OBJECT(HexButtonComponent, engine::Component)

  public:
    engine::Image* buttonImage = nullptr;
    Vantor::Event<> OnPointerDownEvent;

    void Awake() override;
    void OnDestroy() override;
    // The pointer-down of the button: raises OnPointerDownEvent when anyone subscribed.
    void OnPointerDown();

    void Describe(engine::Fields& f) override;

  private:
    engine::WeakRef<engine::Button> button_;
};
