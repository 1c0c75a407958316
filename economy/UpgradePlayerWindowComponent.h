#pragma once
// The upgrade panel: a GameWindow holding the upgrade buttons. When it starts it takes its own rect
// transform, collects the active UpgradeButtonComponents of its hierarchy, remembers where the scene put it
// as the shown position and moves to the hidden one; its exit button hides it.
#include <vector>

#include "economy/GameWindow.h"
#include "economy/UpgradeButtonComponent.h"
#include "engine/ui/Button.h"

class UpgradePlayerWindowComponent final : public GameWindow {
    ENGINE_OBJECT(UpgradePlayerWindowComponent, GameWindow)

  public:
    engine::Button* exitButton = nullptr;
    std::vector<UpgradeButtonComponent*> upgradeButtons;

    void Start() override;
    void OnDestroy() override;

    void Describe(engine::Fields& f) override;

  private:
    void ExitClicked();
    engine::WeakRef<engine::Button> exitRef_;
};
