/*
 * Prepares the upgrade panel in Start and connects its exit button to HideWindow.
 * PlayerUpgradeSystem walks the button list collected here.
 */
#include "economy/UpgradePlayerWindowComponent.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

ENGINE_REGISTER(UpgradePlayerWindowComponent)

void UpgradePlayerWindowComponent::Describe(engine::Fields& f) {
    GameWindow::Describe(f);
    f.Field("exitButton", exitButton);
    f.Field("upgradeButtons", upgradeButtons, engine::kRuntime);
}

void UpgradePlayerWindowComponent::Start() {
    rect = gameObject()->GetComponent<engine::RectTransform>();
    // Collected once, so buttons added to the hierarchy later are not in the list.
    upgradeButtons = gameObject()->GetComponentsInChildren<UpgradeButtonComponent>();
    if (rect != nullptr) {
        // Must be read before the move below, or the hidden place would be remembered as the shown
        // one.
        const engine::Vec2 at = rect->AnchoredPosition();
        showPosition = engine::Vec3(at.x, at.y, 0.0f);
        rect->SetAnchoredPosition(engine::Vec2(hidePosition.x, hidePosition.y));
    }
    if (exitButton != nullptr) {
        exitRef_ = exitButton;
        exitButton->onClick.AddListener(this, &UpgradePlayerWindowComponent::ExitClicked);
    }
}

void UpgradePlayerWindowComponent::OnDestroy() {
    if (engine::Button* button = exitRef_.Get()) {
        button->onClick.RemoveListener(this, &UpgradePlayerWindowComponent::ExitClicked);
    }
}

void UpgradePlayerWindowComponent::ExitClicked() {
    HideWindow();
}
