// The economy in the game's own scene with the shipped content: the HUD counters with their icons, the cheat
// button only in a development build, and the order of the listeners that read what another listener of the
// same signal changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "EconomyFixture.h"
#include "board/NumberText.h"
#include "economy/MoneySystem.h"
#include "economy/UpgradePlayerWindowComponent.h"
#include "engine/core/DevelopmentBuild.h"
#include "engine/gfx/Screen.h"
#include "engine/signals/Signals.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace economy_test {
namespace {

class GameSceneEconomyTest : public EconomyTest {
  protected:
    void StartGameScene() {
        StartRuntime(1.0 / 60.0, board_test::GameContentRoot());
        LoadScene("scenes/game");
        Frame();
        ASSERT_TRUE(Errors().empty()) << Errors()[0];
    }
};

TEST_F(GameSceneEconomyTest, TheHudShowsEachCountBesideItsIcon) {
    PlayerData record;
    record.money = 12.5f;
    StorePlayer(record);
    StartGameScene();
    EXPECT_EQ(Text("/Canvas/Top/GemPanel/GemText"), "60");
    EXPECT_EQ(Text("/Canvas/Top/MoneyPanel/MoneyText"), "12.5");
    EXPECT_EQ(Get<engine::Image>("/Canvas/Top/GemPanel/GemIcon")->sprite, "gem");
    EXPECT_EQ(Get<engine::Image>("/Canvas/Top/MoneyPanel/CoinIcon")->sprite, "coin");
    engine::Signals::Get<RefreshMoneySignal>().Dispatch(20.0f, engine::Vec3(0.0f), false);
    Seconds(MoneySystem::kCountSeconds);
    EXPECT_EQ(Text("/Canvas/Top/MoneyPanel/MoneyText"), "32") << "32.5 rounds to the even 32";
}

// At the top of its bounce a counter's panel is 1.3 times its size: it grows inward from its outer edge and
// keeps its margin from the screen's side, upright and in landscape.
TEST_F(GameSceneEconomyTest, TheCountersBounceInsideTheScreen) {
    for (const auto& [width, height] : {std::pair{1080, 1920}, std::pair{1920, 1080}}) {
        engine::Screen::SetSize(width, height);
        StartGameScene();
        const engine::UiRect gemsAtRest = Get<engine::RectTransform>("/Canvas/Top/GemPanel")->ScreenRect();
        engine::Signals::Get<AddGemSignal>().Dispatch(1);
        engine::Signals::Get<RefreshMoneySignal>().Dispatch(5.0f, engine::Vec3(0.0f), false);
        Seconds(MoneySystem::kBounceHalfSeconds);
        const engine::UiRect gems = Get<engine::RectTransform>("/Canvas/Top/GemPanel")->ScreenRect();
        const engine::UiRect money = Get<engine::RectTransform>("/Canvas/Top/MoneyPanel")->ScreenRect();
        const std::string where = std::to_string(width) + "x" + std::to_string(height);
        EXPECT_GT(gems.size.x, gemsAtRest.size.x * 1.2f) << where << ": the gem panel is at its bounce's top";
        EXPECT_NEAR(gems.min.x, gemsAtRest.min.x, 1.0f) << where;
        EXPECT_GE(gems.min.x, 0.02f * static_cast<float>(width)) << where;
        EXPECT_LE(money.Max().x, 0.98f * static_cast<float>(width)) << where;
    }
    engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
}

TEST_F(GameSceneEconomyTest, TheCheatButtonIsOnScreenOnlyInADevelopmentBuild) {
    for (const bool development : {false, true}) {
        SCOPED_TRACE(development ? "development build" : "release build");
        engine::DevelopmentBuild::Set(development);
        StartGameScene();
        EXPECT_EQ(Object("/Canvas/CheatButton")->ActiveInHierarchy(), development);
    }
}

TEST_F(GameSceneEconomyTest, TheBuyButtonSeesTheGemCountOfTheDispatchThatChangedIt) {
    StartGameScene();
    engine::GameObject* button = Object("/Canvas/BuyHex/HexButton");
    ASSERT_TRUE(button->ActiveSelf()) << "60 gems buy a cell";
    // The money system's listener runs first (it started last), so the button reads the new count.
    engine::Signals::Get<AddGemSignal>().Dispatch(-31);
    EXPECT_FALSE(button->ActiveSelf()) << "29 gems";
    engine::Signals::Get<AddGemSignal>().Dispatch(1);
    EXPECT_TRUE(button->ActiveSelf()) << "30 gems";
}

TEST_F(GameSceneEconomyTest, TheUpgradePanelTakesItsClicksAboveTheStartScreen) {
    PlayerData record;
    record.money = 150.0f;
    record.level = 1;
    StorePlayer(record);
    StartGameScene();
    auto* window = Get<UpgradePlayerWindowComponent>("/Canvas/UpgradeWindow");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->upgradeButtons.size(), 3u);
    window->ShowWindow();
    Seconds(1.0f);
    Click(*Get<engine::Button>("/Canvas/UpgradeWindow/StartUnits"));
    EXPECT_EQ(Player().startUnitsLevel, 1);
    EXPECT_FLOAT_EQ(StoredPlayer().money, 150.0f - Config().startUnitsUpgrades[1].cost);
    Seconds(1.0f);
    EXPECT_FALSE(Game().gameStart) << "the click did not reach the start screen's tap area";
    EXPECT_EQ(Text("/Canvas/UpgradeWindow/StartUnits/Next"),
              NumberText::Float(Config().startUnitsUpgrades[2].value));
}

TEST_F(GameSceneEconomyTest, TheCoinDemonstrationFliesCoinsAndLeavesTheMoneyAsItWas) {
    StartRuntime(1.0 / 60.0, board_test::GameContentRoot());
    LoadScene("scenes/coin_demo");
    Frame();
    ASSERT_TRUE(Errors().empty()) << Errors()[0];
    float most = 0.0f;
    int coinFrames = 0;
    for (int frame = 0; frame < 270; ++frame) {  // one round: four coins, then the spend at 4 s
        Frame();
        most = std::max(most, Player().money);
        coinFrames += Scene().Find("/Canvas/Top/FlyingCoin") != nullptr ? 1 : 0;
    }
    EXPECT_GT(coinFrames, 0) << "coins fly under the HUD band";
    ASSERT_TRUE(Errors().empty()) << Errors()[0];
    EXPECT_FLOAT_EQ(most, 100.0f) << "four coins of 25";
    EXPECT_FLOAT_EQ(Player().money, 0.0f) << "and spent again";
    EXPECT_FLOAT_EQ(StoredPlayer().money, 0.0f);
}

}  // namespace
}  // namespace economy_test
