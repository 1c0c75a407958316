/*
 * Sells upgrade levels and keeps the buttons in step with the levels and the money. Track turns a
 * button's type into its table and a pointer to the player's level, and both buying and refreshing
 * rely on it. Spending goes out through RefreshMoneySignal, which this system also listens to, so
 * a purchase refreshes the buttons during the dispatch and again at the end of the click.
 */
#include "economy/PlayerUpgradeSystem.h"

#include <string>

#include "board/NumberText.h"
#include "engine/core/Fields.h"
#include "engine/signals/Signals.h"
#include "framework/Bootstrap.h"
#include "model/AnalyticsEvents.h"
#include "model/HapticSystem.h"

VANTOR_REGISTER_SYSTEM(PlayerUpgradeSystem)

void PlayerUpgradeSystem::Describe(engine::Fields& f) {
    GameSystem::Describe(f);
    f.Field("upgradeWindow", upgradeWindow);
}

void PlayerUpgradeSystem::OnInit() {
    onUpgradePlayerSignal = &engine::Signals::Get<OnUpgradePlayerSignal>();
    updateMoneySignal = &engine::Signals::Get<RefreshMoneySignal>();
    updateMoneySignal->AddListener(this, &PlayerUpgradeSystem::OnMoneyChanged);
    upgradeSignal = &engine::Signals::Get<UpgradeButtonSignal>();
    upgradeSignal->AddListener(this, &PlayerUpgradeSystem::UpgradeButtonClicked);
    // The window fills upgradeButtons in its Start; while that list is empty this does nothing,
    // and the buttons wait for the next money change or click.
    RefreshAllUpgrades();
}

void PlayerUpgradeSystem::OnDestroy() {
    if (upgradeSignal != nullptr) {
        upgradeSignal->RemoveListener(this, &PlayerUpgradeSystem::UpgradeButtonClicked);
    }
    if (updateMoneySignal != nullptr) {
        updateMoneySignal->RemoveListener(this, &PlayerUpgradeSystem::OnMoneyChanged);
    }
}

// On success `level` points into the player data, so writing through it changes the stored level.
// On false both outputs keep what the caller gave them.
bool PlayerUpgradeSystem::Track(EUpgradeType type, const std::vector<Upgrade>*& table,
                                std::int32_t*& level) const {
    switch (type) {
        case EUpgradeType::startUnits:
            table = &config->startUnitsUpgrades;
            level = &player->startUnitsLevel;
            return true;
        case EUpgradeType::unitsGenerationSpeed:
            table = &config->unitGenerationSpeedUpgrades;
            level = &player->unitsGenerationSpeedLevel;
            return true;
        case EUpgradeType::gemsGenerationSpeed:
            table = &config->gemGenerationSpeedUpgrades;
            level = &player->gemsGenerationSpeedLevel;
            return true;
    }
    return false;
}

void PlayerUpgradeSystem::OnMoneyChanged(float /*value*/, engine::Vec3 /*pos*/, bool /*animate*/) {
    RefreshAllUpgrades();
}

void PlayerUpgradeSystem::RefreshAllUpgrades() {
    if (upgradeWindow == nullptr) {
        return;
    }
    for (UpgradeButtonComponent* button : upgradeWindow->upgradeButtons) {
        const std::vector<Upgrade>* table = nullptr;
        std::int32_t* level = nullptr;
        if (button != nullptr && Track(button->upgrade, table, level)) {
            RefreshUpgradeButton(*button, *table, *level);
        }
    }
}

void PlayerUpgradeSystem::RefreshUpgradeButton(UpgradeButtonComponent& upgradeButton,
                                               const std::vector<Upgrade>& table, std::int32_t upgradeLevel) {
    // Signed, so that count - 1 is -1 for an empty table instead of wrapping to a huge number.
    const auto count = static_cast<std::int32_t>(table.size());
    if (upgradeButton.levelText != nullptr) {
        upgradeButton.levelText->SetText("Lv " + NumberText::Int(upgradeLevel + 1));
    }
    // With 4 entries, level 2 shows entry 3 as the next one, and level 3 is the last. A level past
    // the end updates only the level label.
    if (upgradeLevel < count - 1) {
        const Upgrade& next = table[static_cast<std::size_t>(upgradeLevel + 1)];
        if (upgradeButton.effectText != nullptr) {
            upgradeButton.effectText->SetText(NumberText::Float(next.value));
        }
        if (upgradeButton.costText != nullptr) {
            upgradeButton.costText->SetText(NumberText::Float(next.cost));
        }
        if (upgradeButton.noMoneyButton != nullptr) {
            // The strict comparison matches the purchase test: at cost 50 and money 50 the cover
            // is off and the click buys.
            upgradeButton.noMoneyButton->SetActive(next.cost > player->money);
        }
    } else if (upgradeLevel == count - 1 && upgradeButton.maxButton != nullptr) {
        upgradeButton.maxButton->SetActive(true);
    }
}

void PlayerUpgradeSystem::UpgradeButtonClicked(UpgradeButtonComponent* upgrade) {
    const std::vector<Upgrade>* table = nullptr;
    std::int32_t* level = nullptr;
    if (upgrade != nullptr && Track(upgrade->upgrade, table, level)) {
        const std::int32_t reached = *level;
        const auto count = static_cast<std::int32_t>(table->size());
        // Keeps the index below inside the table, also for a negative stored level or an empty
        // table.
        if (reached >= 0 && reached < count - 1) {
            const float cost = (*table)[static_cast<std::size_t>(reached + 1)].cost;
            if (player->money >= cost) {
                const EUpgradeType type = upgrade->upgrade;
                *level = reached + 1;
                // The level must already be raised here. MoneySystem saves inside this dispatch,
                // and with the old level that save would hold the spent money without the upgrade.
                updateMoneySignal->Dispatch(-cost, engine::Vec3(0.0f), false);
                HapticSystem::Haptic(player->hapticState, EHapticType::upgrade);
                // Reports the zero-based level: the first purchase sends 1 while the button then
                // reads "Lv 2".
                AnalyticsEvents::Send(AnalyticsEvents::UpgradeBought(type, reached + 1));
            }
        }
    }
    // Comes after the purchase so that listeners find the new level.
    if (onUpgradePlayerSignal != nullptr) {
        onUpgradePlayerSignal->Dispatch();
    }
    if (Vantor::Bootstrap* bootstrap = Vantor::Bootstrap::Instance()) {
        bootstrap->SaveGame();
    }
    // A click that buys nothing sends no money signal, so the refresh is made here as well.
    RefreshAllUpgrades();
}
