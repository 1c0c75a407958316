// Money and gems: the arithmetic, the saves, the counters' text, the count-up, the bounce, the coin flight
// and the development cheat.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EconomyFixture.h"
#include "economy/MoneySystem.h"
#include "engine/core/DevelopmentBuild.h"
#include "engine/signals/Signals.h"
#include "engine/tween/TweenManager.h"
#include "framework/PlayerDataInstaller.h"

namespace economy_test {
namespace {

// Scene paths of the two counters' labels. The panel that bounces is the label's parent, so the
// scale checks below use the shorter path without the label.
constexpr const char* kMoneyText = "/Canvas/MoneyPanel/MoneyText";
constexpr const char* kGemText = "/Canvas/GemPanel/GemText";

class MoneySystemTest : public EconomyTest {
  protected:
    // Dispatches `value` as a change to be added, not as a new total: 100 and then 50 leave 150.
    // By default no coin flies, so the count-up needs no landing to start.
    void Money(float value, engine::Vec3 from = engine::Vec3(0.0f), bool animate = false) {
        engine::Signals::Get<RefreshMoneySignal>().Dispatch(value, from, animate);
    }
    void Gems(int count) { engine::Signals::Get<AddGemSignal>().Dispatch(count); }
    // Reads x alone as the measure of the bounce; 1 is the resting scale.
    float PanelScale(const std::string& panel) { return Object(panel)->transform()->LocalScale().x; }
};

// Ties go to the even neighbour, so 2.5 and 1.5 both give 2 while 62.5 gives 62. -0.4 rounds to
// zero and must print without a minus sign.
TEST(MoneyText, WholeNumbersRoundHalfToEven) {
    const std::vector<std::pair<float, std::string>> cases = {
        {2.5f, "2"},    {3.5f, "4"},   {0.5f, "0"},
        {1.5f, "2"},    {-2.5f, "-2"}, {-0.4f, "0"},
        {12.49f, "12"}, {62.5f, "62"}, {1234567.0f, "1234567"},
        {0.0f, "0"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(MoneySystem::WholeMoneyText(value), text) << value;
    }
}

TEST_F(MoneySystemTest, TheLabelShowsTheFractionUntilTheFirstChangeThenRoundedWholes) {
    struct Case {
        float stored;
        float change;
        const char* before;
        const char* after;
    };
    // The last two rows start from stored money: 12.5 + 1 = 13.5 rounds to 14, and 100 - 37.5 =
    // 62.5 rounds to 62. The stored 12.5 keeps its fraction until a change arrives.
    const Case cases[] = {
        {0.0f, 2.5f, "0", "2"},
        {0.0f, 3.5f, "0", "4"},
        {12.5f, 1.0f, "12.5", "14"},
        {100.0f, -37.5f, "100", "62"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored) + ", change " + std::to_string(c.change));
        PlayerData record;
        record.money = c.stored;
        // The record has to be in the store before the economy starts, because the label's first
        // text comes from the loaded money.
        StorePlayer(record);
        StartEconomy();
        EXPECT_EQ(Text(kMoneyText), c.before);
        Money(c.change);
        // Changed and saved at once, before any frame.
        EXPECT_FLOAT_EQ(Player().money, c.stored + c.change);
        EXPECT_FLOAT_EQ(StoredPlayer().money, c.stored + c.change);
        Seconds(MoneySystem::kCountSeconds);
        EXPECT_EQ(Text(kMoneyText), c.after);
    }
}

TEST_F(MoneySystemTest, OverlappingCountUpsEndOnTheMoneyOfTheLastOneAndNeverRunBackwards) {
    StartEconomy();
    Money(100.0f);
    // Leaves the first count-up partway, so the second one begins while the first is still writing
    // the label.
    Seconds(0.1f);
    Money(50.0f);
    std::vector<int> shown;
    for (int frame = 0; frame < 30; ++frame) {
        Frame();
        // Parsing as int works because the label holds whole numbers once the money has changed. A
        // drop between two frames would mean the older count-up had overwritten the newer one.
        shown.push_back(std::stoi(Text(kMoneyText)));
    }
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "the later count-up writes last every frame";
    EXPECT_EQ(shown.back(), 150);
    EXPECT_EQ(Text(kMoneyText), "150");
    EXPECT_FLOAT_EQ(StoredPlayer().money, 150.0f);
}

TEST_F(MoneySystemTest, GemsChangeAtOnceAndARefreshRewritesTheLabelAndBounces) {
    StartEconomy();
    EXPECT_EQ(Text(kGemText), "60");
    Gems(-25);
    EXPECT_EQ(Game().gemCount, 35);
    EXPECT_EQ(Text(kGemText), "35") << "gems do not count up";
    // Lets the bounce from the first change finish; otherwise the scale check below could pass on
    // that one instead of on the refresh.
    Seconds(0.5f);
    // Puts in a text the system would not write, so seeing 35 again proves that a change of zero
    // rewrites the label.
    Get<engine::TextLabel>(kGemText)->SetText("stale");
    Gems(0);
    EXPECT_EQ(Game().gemCount, 35);
    EXPECT_EQ(Text(kGemText), "35");
    Frame(3);
    EXPECT_GT(PanelScale("/Canvas/GemPanel"), 1.0f);
    Gems(-40);
    EXPECT_EQ(Text(kGemText), "-5") << "a minus sign only when negative";
}

TEST_F(MoneySystemTest, ABounceTakesOverFromTheCurrentScaleAndNeverPassesItsTop) {
    StartEconomy();
    const std::string panel = "/Canvas/GemPanel";
    Gems(1);
    Frame(4);
    // Taken in mid-bounce. No frame runs between this and the check after the second dispatch, so
    // a restart from scale 1 would show up as a jump.
    const float during = PanelScale(panel);
    ASSERT_GT(during, 1.0f);
    Gems(1);
    EXPECT_FLOAT_EQ(PanelScale(panel), during) << "the second bounce starts where the first left the panel";
    float top = 0.0f;
    // 20 frames are a third of a second, long enough for the bounce to rise, fall back to 1 and
    // leave no tween on the panel.
    for (int frame = 0; frame < 20; ++frame) {
        Frame();
        top = std::max(top, PanelScale(panel));
    }
    EXPECT_LE(top, MoneySystem::kBounceScale + 1e-4f);
    EXPECT_FLOAT_EQ(PanelScale(panel), 1.0f);
    EXPECT_FALSE(engine::TweenManager::Instance().IsTweening(Object(panel)->transform()));
}

TEST_F(MoneySystemTest, ACoinFliesFromTheWorldPointAndTheCountStartsWhenItLands) {
    StartEconomy();
    const engine::Vec3 from = Cell(1, 1)->transform()->Position();
    // Projected before the dispatch, to compare with the coin's position on the canvas, which is
    // in screen units.
    const engine::Vec2 fromOnScreen = ScreenOf(from);
    const std::size_t before = Object("/Canvas")->Children().size();
    Money(40.0f, from, true);
    EXPECT_FLOAT_EQ(Player().money, 40.0f) << "money changes at once";
    EXPECT_FLOAT_EQ(StoredPlayer().money, 40.0f);
    const auto& children = Object("/Canvas")->Children();
    ASSERT_EQ(children.size(), before + 1) << "the coin goes under the money panel's parent";
    engine::GameObject* coin = children.back().get();
    // The coin is destroyed when it lands, which would leave the raw pointer dangling. The weak
    // reference turns null instead, and that is what ends the loop below.
    const engine::WeakRef<engine::GameObject> coinRef(coin);
    EXPECT_NEAR(coin->transform()->Position().x, fromOnScreen.x, 0.5f);
    EXPECT_NEAR(coin->transform()->Position().y, fromOnScreen.y, 0.5f);

    int frames = 0;
    // The limit of 120 frames, two seconds, stops the test from hanging if the coin never goes
    // away. The text is checked before the frame runs, so the frame in which the coin lands is not
    // held to "0".
    while (coinRef.Get() != nullptr && frames < 120) {
        EXPECT_EQ(Text(kMoneyText), "0") << "no count before the coin lands (frame " << frames << ")";
        Frame();
        ++frames;
    }
    // Frames are 1/60 s long. The flight may take 0.45 to 0.65 s, and with one frame of slack
    // below and two above that is about 26 to 41 frames.
    const float flight = static_cast<float>(frames) / 60.0f;
    EXPECT_GE(flight, 0.45f - 1.0f / 60.0f);
    EXPECT_LE(flight, 0.65f + 2.0f / 60.0f);
    Seconds(MoneySystem::kCountSeconds);
    EXPECT_EQ(Text(kMoneyText), "40");
}

TEST_F(MoneySystemTest, TheCheatAddsAHundredAndSavesOnlyInADevelopmentBuild) {
    for (const bool development : {true, false}) {
        SCOPED_TRACE(development ? "development build" : "release build");
        engine::DevelopmentBuild::Set(development);
        // Empties the store so that the second pass does not start with the 100 the first one
        // saved.
        store.DeleteAll();
        StartEconomy();
        Seconds(0.1f);  // past the first-launch report, which saves too
        const std::string saved = store.GetString(Vantor::PlayerDataInstaller::saveKey, "");
        Click(*Get<engine::Button>("/Canvas/CheatButton"));
        EXPECT_FLOAT_EQ(Player().money, development ? 100.0f : 0.0f);
        EXPECT_FLOAT_EQ(StoredPlayer().money, development ? 100.0f : 0.0f);
        // Compares the raw saved text, so in a release build a save that left the money at 0 but
        // changed anything else would be caught too.
        EXPECT_EQ(store.GetString(Vantor::PlayerDataInstaller::saveKey, "") != saved, development);
    }
}

// Listeners of the unloaded scene must be gone by now. If one still answered, 5 gems would count
// twice and give 70 instead of 65, and the money would be 20.
TEST_F(MoneySystemTest, AfterAReloadOneDispatchCountsOnce) {
    StartEconomy();
    LoadScene("scenes/economy_game");
    Frame();
    // The message is evaluated when the assertion fails, so the index is not applied to an empty
    // list.
    ASSERT_TRUE(Errors().empty()) << Errors()[0];
    Gems(5);
    Money(10.0f);
    EXPECT_EQ(Game().gemCount, 65);
    EXPECT_FLOAT_EQ(Player().money, 10.0f);
}

}  // namespace
}  // namespace economy_test
