/*
 * Moves its object to the mouse position plus a fixed offset on every update and passes a press of
 * button 0 to the animator as a trigger.
 */
#include "presentation/flow/CreativeHand.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "presentation/flow/TutorialHand.h"

ENGINE_REGISTER(CreativeHand)

void CreativeHand::Describe(engine::Fields& f) {
    Component::Describe(f);
}

void CreativeHand::Start() {
    animator = gameObject()->GetComponent<engine::Animator>();
    rect = gameObject()->GetComponent<engine::RectTransform>();
}

void CreativeHand::Update() {
    const engine::Vec2 pointer = engine::Input::MousePosition();
    const engine::Vec3 offset = TutorialHand::kPointerOffset;
    // The offset is the tutorial hand's constant; only its x and y count, as z is set to 0.
    transform()->SetPosition(engine::Vec3(pointer.x + offset.x, pointer.y + offset.y, 0.0f));
    if (engine::Input::GetMouseButtonDown(0) && animator != nullptr) {
        animator->SetTrigger(kClickTrigger);
    }
}
