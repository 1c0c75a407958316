#pragma once
// Hides its object when the program is not a development build (engine::DevelopmentBuild), so development
// aids such as the money cheat button are not on a player's screen. Decided once, when the object is created.
#include "engine/core/Component.h"

class DevelopmentBuildOnlyComponent final : public engine::Component {
    ENGINE_OBJECT(DevelopmentBuildOnlyComponent, engine::Component)

  public:
    void Awake() override;
};
