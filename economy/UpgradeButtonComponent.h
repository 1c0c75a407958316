#pragma once
// One upgrade button of the upgrade panel. A click on the Button of the same object dispatches
// UpgradeButtonSignal with this button; the upgrade system refreshes the labels and covers. Besides the
// next level's value and cost, `levelText` (optional) shows the level reached ("Lv 1" for the start).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/TextLabel.h"
#include "engine/ui/Button.h"
#include "model/EUpgradeType.h"
#include "model/GameSignals.h"

class UpgradeButtonComponent final : public engine::Component {
    ENGINE_OBJECT(UpgradeButtonComponent, engine::Component)

  public:
    EUpgradeType upgrade = EUpgradeType::startUnits;
    // Cost and value of the next level.
    engine::TextLabel* costText = nullptr;
    engine::TextLabel* effectText = nullptr;
    engine::TextLabel* levelText = nullptr;
    // Shown once the upgrade is at its top level.
    engine::GameObject* maxButton = nullptr;
    // Shown while the next level costs more than the player has.
    engine::GameObject* noMoneyButton = nullptr;
    UpgradeButtonSignal* upgradeSignal = nullptr;

    void Start() override;
    void OnDestroy() override;
    void Clicked();

    void Describe(engine::Fields& f) override;

  private:
    engine::WeakRef<engine::Button> button_;
};
