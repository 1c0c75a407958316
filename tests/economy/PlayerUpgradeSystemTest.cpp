// Upgrades through clicks on the panel's buttons (the real input path): labels and covers against the money,
// purchases up to the top level, clicks without enough money, a track of one level, the order of what a
// purchase does, and the panel sliding in and out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EconomyFixture.h"
#include "economy/PlayerUpgradeSystem.h"
#include "economy/UpgradePlayerWindowComponent.h"
#include "engine/signals/Signals.h"
#include "engine/tween/TweenManager.h"
#include "framework/PlayerDataInstaller.h"

namespace economy_test {
namespace {

constexpr const char* kWindow = "/Canvas/UpgradeWindow";

class PlayerUpgradeSystemTest : public EconomyTest {
  protected:
    void StartWithMoney(float money) {
        PlayerData record;
        record.money = money;
        record.firstStart = false;
        StorePlayer(record);
        StartEconomy();
        engine::Signals::Get<OnUpgradePlayerSignal>().AddListener(this, "count", [this] { ++recomputes; });
    }
    void TearDown() override { engine::Signals::Get<OnUpgradePlayerSignal>().RemoveListener(this, "count"); }

    UpgradePlayerWindowComponent& Window() { return *Get<UpgradePlayerWindowComponent>(kWindow); }
    // Slides the panel in and lets it settle, so its buttons are on screen.
    void OpenWindow() {
        Window().ShowWindow();
        Seconds(Window().showAndHideTime + GameWindow::kPunchSeconds + 0.05f);
    }
    void ClickCard(const std::string& card) {
        Click(*Get<engine::Button>(std::string(kWindow) + "/" + card));
    }
    std::string Label(const std::string& card, const std::string& label) {
        return Text(std::string(kWindow) + "/" + card + "/" + label);
    }
    bool Shown(const std::string& card, const std::string& cover) {
        return Object(std::string(kWindow) + "/" + card + "/" + cover)->ActiveSelf();
    }
    engine::Vec2 Anchored() { return Window().rect->AnchoredPosition(); }

    int recomputes = 0;
};

TEST_F(PlayerUpgradeSystemTest, ButtonsShowTheNextLevelAndCoverWhatTheMoneyDoesNotReach) {
    StartWithMoney(50.0f);
    EXPECT_EQ(Window().upgradeButtons.size(), 3u) << "the inactive spare button is left out";
    struct Row {
        const char* card;
        const char* next;
        const char* cost;
        bool noMoney;
    };
    // Entry 1 of each fixture track; 50 money reaches a cost of 50 exactly, not 80.
    const Row rows[] = {
        {"StartUnits", "2.9", "50", false}, {"UnitSpeed", "0.5", "80", true}, {"GemSpeed", "1", "50", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.card);
        EXPECT_EQ(Label(row.card, "Next"), row.next);
        EXPECT_EQ(Label(row.card, "Cost"), row.cost);
        EXPECT_EQ(Label(row.card, "Level"), "Lv 1");
        EXPECT_EQ(Shown(row.card, "NoMoneyCover"), row.noMoney);
        EXPECT_FALSE(Shown(row.card, "MaxCover"));
    }
    // A money change refreshes the covers.
    engine::Signals::Get<RefreshMoneySignal>().Dispatch(30.0f, engine::Vec3(0.0f), false);
    EXPECT_FALSE(Shown("UnitSpeed", "NoMoneyCover"));
}

TEST_F(PlayerUpgradeSystemTest, PurchasesClimbToTheTopLevelAndEverythingIsSavedAtOnce) {
    StartWithMoney(150.0f);
    OpenWindow();
    haptics->Clear();
    analytics->Clear();

    ClickCard("StartUnits");
    EXPECT_EQ(Player().startUnitsLevel, 1);
    EXPECT_FLOAT_EQ(Player().money, 100.0f);
    const PlayerData stored = StoredPlayer();
    EXPECT_EQ(stored.startUnitsLevel, 1);
    EXPECT_FLOAT_EQ(stored.money, 100.0f);
    EXPECT_EQ(Label("StartUnits", "Next"), "8");
    EXPECT_EQ(Label("StartUnits", "Cost"), "100");
    EXPECT_EQ(Label("StartUnits", "Level"), "Lv 2");
    EXPECT_FALSE(Shown("StartUnits", "MaxCover"));
    EXPECT_EQ(Cell(1, 1)->currentPeopleCount, 2) << "player cells start over with the new units (2.9 -> 2)";
    EXPECT_EQ(recomputes, 1);
    EXPECT_EQ(haptics->Played(), std::vector<engine::HapticPattern>{engine::HapticPattern::MediumImpact});
    EXPECT_EQ(analytics->Names(), std::vector<std::string>{"upgrade_startunits_lvl1"});

    // Exactly the money left: bought, leaving 0; now at the top.
    ClickCard("StartUnits");
    EXPECT_EQ(Player().startUnitsLevel, 2);
    EXPECT_FLOAT_EQ(Player().money, 0.0f);
    EXPECT_TRUE(Shown("StartUnits", "MaxCover"));
    EXPECT_EQ(Label("StartUnits", "Next"), "8") << "the labels keep the last level they showed";
    EXPECT_EQ(analytics->Names().back(), "upgrade_startunits_lvl2");

    // At the top a click buys nothing, yet recomputes and saves.
    engine::Signals::Get<RefreshMoneySignal>().Dispatch(500.0f, engine::Vec3(0.0f), false);
    const std::string before = store.GetString(Vantor::PlayerDataInstaller::saveKey, "");
    Player().hapticState = false;  // a save now would differ from `before` only if the click saved
    ClickCard("StartUnits");
    EXPECT_EQ(Player().startUnitsLevel, 2);
    EXPECT_FLOAT_EQ(Player().money, 500.0f);
    EXPECT_EQ(recomputes, 3);
    EXPECT_NE(store.GetString(Vantor::PlayerDataInstaller::saveKey, ""), before);
    EXPECT_EQ(analytics->Names().size(), 2u);
    EXPECT_EQ(haptics->Played().size(), 2u);
}

TEST_F(PlayerUpgradeSystemTest, AClickWithoutEnoughMoneyBuysNothingButStillRecomputesAndSaves) {
    StartWithMoney(79.0f);
    OpenWindow();
    Player().hapticState = false;
    const std::string before = store.GetString(Vantor::PlayerDataInstaller::saveKey, "");
    ClickCard("UnitSpeed");
    EXPECT_EQ(Player().unitsGenerationSpeedLevel, 0);
    EXPECT_FLOAT_EQ(Player().money, 79.0f);
    EXPECT_EQ(recomputes, 1);
    EXPECT_NE(store.GetString(Vantor::PlayerDataInstaller::saveKey, ""), before) << "saved";
    EXPECT_TRUE(Shown("UnitSpeed", "NoMoneyCover"));
}

TEST_F(PlayerUpgradeSystemTest, ATrackOfOneLevelIsAtTheTopFromTheStart) {
    PlayerData record;
    record.money = 1000.0f;
    StorePlayer(record);
    StartRuntime(1.0 / 60.0, EconomyContentRoot());
    LoadScene("scenes/economy_game");
    // The scene has loaded its configuration; the systems read it from their first frame on.
    std::vector<Upgrade>& track = Config().gemGenerationSpeedUpgrades;
    const std::vector<Upgrade> kept = track;
    track.resize(1);
    Frame();
    OpenWindow();
    EXPECT_TRUE(Shown("GemSpeed", "MaxCover"));
    EXPECT_EQ(Label("GemSpeed", "Next"), "") << "never written";
    ClickCard("GemSpeed");
    EXPECT_EQ(Player().gemsGenerationSpeedLevel, 0);
    EXPECT_FLOAT_EQ(Player().money, 1000.0f);
    track = kept;
}

TEST_F(PlayerUpgradeSystemTest, ThePanelSlidesInWithAShakeAndOutWithout) {
    StartWithMoney(0.0f);
    const engine::Vec2 shown(Window().showPosition.x, Window().showPosition.y);
    const engine::Vec2 hidden(Window().hidePosition.x, Window().hidePosition.y);
    EXPECT_EQ(shown, engine::Vec2(0.0f, 60.0f)) << "where the scene put it";
    EXPECT_EQ(Anchored(), hidden) << "it starts hidden";
    EXPECT_FALSE(Window().show);

    Window().ShowWindow();
    Seconds(Window().showAndHideTime);
    EXPECT_NEAR(Anchored().y, shown.y, 0.5f);
    float top = Anchored().y;
    for (int frame = 0; frame < 20; ++frame) {
        Frame();
        top = std::max(top, Anchored().y);
    }
    EXPECT_GT(top, shown.y + 10.0f) << "the shake after the slide";
    EXPECT_NEAR(Anchored().y, shown.y, 0.5f) << "and it comes back to rest";

    // Showing a shown panel does nothing.
    Window().ShowWindow();
    EXPECT_FALSE(engine::TweenManager::Instance().IsTweening(Window().rect->transform()));

    // The exit button hides it; hiding a hidden panel does nothing.
    Click(*Get<engine::Button>(std::string(kWindow) + "/Exit"));
    EXPECT_FALSE(Window().show);
    Seconds(Window().showAndHideTime);
    EXPECT_EQ(Anchored(), hidden);
    Window().HideWindow();
    EXPECT_FALSE(engine::TweenManager::Instance().IsTweening(Window().rect->transform()));

    // A hide right after a show turns the slide round where it is; the shake never plays.
    Window().ShowWindow();
    Seconds(0.1f);
    const float turned = Anchored().y;
    EXPECT_GT(turned, hidden.y);
    Window().HideWindow();
    float highest = turned;
    for (int frame = 0; frame < 40; ++frame) {
        Frame();
        highest = std::max(highest, Anchored().y);
    }
    EXPECT_FLOAT_EQ(highest, turned);
    EXPECT_EQ(Anchored(), hidden);
}

}  // namespace
}  // namespace economy_test
