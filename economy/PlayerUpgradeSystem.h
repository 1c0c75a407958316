#pragma once
// The three permanent upgrades. Each track of GameConfig lists its levels (value, cost); PlayerData holds the
// level reached. A click on an upgrade button buys the next level when there is one and the money suffices
// (an equal amount does): the level is stored first, then the money is spent through RefreshMoneySignal,
// the upgrade haptic plays and "upgrade_<track>_lvl<n>" is reported. Whether or not anything was bought the
// cells' starting data are recomputed (OnUpgradePlayerSignal), the progress is saved and every button is
// refreshed.
//
// A button shows the next level's value and cost and the level reached; its no-money cover while the next
// level costs more than the player has, its top cover once the track is at its last level (the labels then
// keep what they showed).
#include <cstdint>
#include <vector>

#include "economy/UpgradeButtonComponent.h"
#include "economy/UpgradePlayerWindowComponent.h"
#include "framework/GameSystem.h"
#include "model/GameSignals.h"
#include "model/Upgrade.h"

class PlayerUpgradeSystem final : public Vantor::GameSystem {
    ENGINE_OBJECT(PlayerUpgradeSystem, Vantor::GameSystem)

  public:
    UpgradePlayerWindowComponent* upgradeWindow = nullptr;
    UpgradeButtonSignal* upgradeSignal = nullptr;
    RefreshMoneySignal* updateMoneySignal = nullptr;
    OnUpgradePlayerSignal* onUpgradePlayerSignal = nullptr;

    void OnInit() override;
    void OnDestroy() override;

    // Listener of RefreshMoneySignal: refreshes every button (the arguments are not used).
    void OnMoneyChanged(float value, engine::Vec3 pos, bool animate);
    void RefreshAllUpgrades();
    void RefreshUpgradeButton(UpgradeButtonComponent& upgradeButton, const std::vector<Upgrade>& table,
                              std::int32_t upgradeLevel);
    // Listener of UpgradeButtonSignal.
    void UpgradeButtonClicked(UpgradeButtonComponent* upgrade);

    void Describe(engine::Fields& f) override;

  private:
    // The track and the level field of an upgrade; false for a value outside the enumeration.
    bool Track(EUpgradeType type, const std::vector<Upgrade>*& table, std::int32_t*& level) const;
};
