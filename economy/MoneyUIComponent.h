#pragma once
// The money panel of the HUD: the money label, the point coins fly to, the template of a flying coin and the
// development cheat button. Coins are placed under `moneyParent`, the parent of the panel itself, set when
// the panel is created.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/gfx/TextLabel.h"
#include "engine/scene_io/Prefab.h"
#include "engine/ui/Button.h"

class MoneyUIComponent final : public engine::Component {
    ENGINE_OBJECT(MoneyUIComponent, engine::Component)

  public:
    // The flying coin: a screen-space UI element.
    engine::Prefab* moneyCanvasPrefab = nullptr;
    // Where new coins go in the hierarchy (the panel's parent).
    engine::Transform* moneyParent = nullptr;
    // The point on screen coins fly to.
    engine::Transform* moneyPoint = nullptr;
    engine::TextLabel* moneyText = nullptr;
    // Adds money in a development build (engine::DevelopmentBuild); does nothing in any other.
    engine::Button* cheatButton = nullptr;

    void Awake() override;
    void Describe(engine::Fields& f) override;
};
