/*
 * Turns the UI's held-over state into a single change of scale and colour. LateUpdate passes the
 * state to Show every frame, and Show acts only when it differs from the last one: a press saves
 * the current look and alters it, a release or the component's destruction writes it back.
 */
#include "presentation/flow/PressedLook.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiEventSystem.h"

ENGINE_REGISTER(PressedLook)

void PressedLook::Describe(engine::Fields& f) {
    Component::Describe(f);
    f.Field("pressedScale", pressedScale);
    f.Field("pressedShade", pressedShade);
}

void PressedLook::Awake() {
    button_ = gameObject()->GetComponent<engine::Button>();
    image_ = gameObject()->GetComponent<engine::Image>();
}

void PressedLook::LateUpdate() {
    const engine::Button* button = button_.Get();
    Show(button != nullptr && engine::UiEventSystem::Shared().HeldOver() == button &&
         button->IsInteractable());
}

void PressedLook::OnDestroy() {
    Show(false);
}

void PressedLook::Show(bool pressed) {
    // Without this guard a held button would shrink again each frame (0.94, then about 0.88) and
    // scale_ would lose the resting size.
    if (pressed == pressed_) {
        return;
    }
    pressed_ = pressed;
    engine::Transform& t = *transform();
    engine::Image* image = image_.Get();
    if (pressed) {
        scale_ = t.LocalScale();
        t.SetLocalScale(scale_ * pressedScale);
        if (image != nullptr) {
            colour_ = image->GetColor();
            shaded_ = engine::Color(colour_.x * pressedShade, colour_.y * pressedShade,
                                    colour_.z * pressedShade, colour_.w);
            image->SetColor(shaded_);
        }
        return;
    }
    t.SetLocalScale(scale_);
    // A colour set by other code during the press is kept, while the scale is restored regardless.
    if (image != nullptr && image->GetColor() == shaded_) {
        image->SetColor(colour_);
    }
}
