/*
 * Passes clicks on the object's Button on as UpgradeButtonSignal and changes neither money nor
 * level itself. Start connects the handler and OnDestroy disconnects it.
 */
#include "economy/UpgradeButtonComponent.h"

#include "engine/core/Fields.h"
#include "engine/signals/Signals.h"

ENGINE_REGISTER(UpgradeButtonComponent)

void UpgradeButtonComponent::Describe(engine::Fields& f) {
    Component::Describe(f);
    f.Field("upgrade", upgrade);
    f.Field("costText", costText);
    f.Field("effectText", effectText);
    f.Field("levelText", levelText);
    f.Field("maxButton", maxButton);
    f.Field("noMoneyButton", noMoneyButton);
}

void UpgradeButtonComponent::Start() {
    upgradeSignal = &engine::Signals::Get<UpgradeButtonSignal>();
    // Without a Button no click is dispatched, but the labels can still be refreshed.
    if (auto* button = gameObject()->GetComponent<engine::Button>()) {
        button_ = button;
        button->onClick.AddListener(this, &UpgradeButtonComponent::Clicked);
    }
}

void UpgradeButtonComponent::OnDestroy() {
    // Null when Start found no Button or the Button was destroyed first.
    if (engine::Button* button = button_.Get()) {
        button->onClick.RemoveListener(this, &UpgradeButtonComponent::Clicked);
    }
}

void UpgradeButtonComponent::Clicked() {
    if (upgradeSignal != nullptr) {
        upgradeSignal->Dispatch(this);
    }
}
