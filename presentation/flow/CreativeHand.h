#pragma once
// A hand that follows the pointer on the screen-space UI, for recording the game (the tutorial does not use
// it): every frame it sits kPointerOffset from the pointer, so its fingertip is on the pointer, and a press
// fires the animation trigger "Click". The animator and the rect transform are taken from its own object.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/gfx/Animator.h"
#include "engine/ui/RectTransform.h"

class CreativeHand final : public engine::Component {
    ENGINE_OBJECT(CreativeHand, engine::Component)

  public:
    static constexpr const char* kClickTrigger = "Click";

    engine::Animator* animator = nullptr;
    engine::RectTransform* rect = nullptr;

    void Start() override;
    void Update() override;
    void Describe(engine::Fields& f) override;
};
