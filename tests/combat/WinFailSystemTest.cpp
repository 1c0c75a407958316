// The end of a level: when the checks find it lost or won (units still walking included), what each result
// does, and the result buttons that start the next attempt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/LevelComponent.h"
#include "combat/CombatFixture.h"
#include "engine/signals/Signals.h"

namespace combat_test {
namespace {

// The table's set-ups receive a WinFailTest reference inside a test class derived from it, and C++
// gives no access to protected members through such a reference. So Own() and the re-exported
// names are public.
class WinFailTest : public CombatTest {
  public:
    // For the set-ups of the table.
    using CombatTest::EnemyFight;
    using CombatTest::Hex;
    using CombatTest::PlayerFight;
    // Writes the owner alone: unit counts and units already walking stay as they are, and no check
    // follows until Capture() is called.
    void Own(const std::vector<std::string>& names, EHexType owner) {
        for (const std::string& name : names) {
            Hex(name)->hexType = owner;
        }
    }

  protected:
    // The listeners run before the dispatch returns, so a result can be read on the next line
    // without a frame.
    void Capture() { engine::Signals::Get<CheckWinFailSignal>().Dispatch(); }
    // Frames until the level is decided or `seconds` have passed.
    void RunFor(double seconds) {
        // At 60 frames a second, 0.6 gives at most 36 frames. Once the level is decided this runs
        // none, so waits after a result call Frame(n) instead.
        for (int i = 0; i < static_cast<int>(seconds * 60.0) && !Game().winFail; ++i) {
            Frame();
        }
    }
    engine::GameObject* Object(const char* path) { return Scene().Find(path); }
};

// setUp is a plain function pointer, so a row's lambda cannot capture and works only through its
// argument.
struct EndCase {
    const char* what;
    // Board set-up, then a capture is reported.
    void (*setUp)(WinFailTest&);
    // The state after all walks have settled, which can differ from the one right after the
    // capture.
    bool decided;
    bool won;
};

// Opponents on the fight board: E1, E2 (enemy), X, Y (enemy_1); Z (enemy_2) has no entry in the level.
const std::vector<std::string> kOpponentCells = {"E1", "E2", "X", "Y"};

TEST_F(WinFailTest, TheLevelEndsOnlyOnceNoUnitThatCouldChangeItIsWalking) {
    const std::vector<EndCase> cases = {
        {"every opponent cell taken", [](WinFailTest& t) { t.Own(kOpponentCells, EHexType::player); }, true,
         true},
        {"an owner the level does not name does not count",
         [](WinFailTest& t) {
             t.Own(kOpponentCells, EHexType::player);
             t.Own({"Z"}, EHexType::enemy_2);
         },
         true, true},
        {"the last opponent cell taken while its units walk on, which arrive harmlessly",
         [](WinFailTest& t) {
             // B keeps its starting count here; the next row lowers it to 1, and that difference
             // decides whether E1's units change the result.
             t.Hex("E1")->currentPeopleCount = 2;
             // Sent before Own() hands E1 over, so these units leave an enemy cell and are still
             // walking when the last one is lost.
             t.EnemyFight().CreateAndMovePeoples(t.Hex("E1"), t.Hex("B"));
             t.Own(kOpponentCells, EHexType::player);
         },
         true, true},
        {"the last opponent cell taken while its units walk on, which take a cell back",
         [](WinFailTest& t) {
             t.Hex("E1")->currentPeopleCount = 2;
             t.Hex("B")->currentPeopleCount = 1;
             t.EnemyFight().CreateAndMovePeoples(t.Hex("E1"), t.Hex("B"));
             t.Own(kOpponentCells, EHexType::player);
         },
         false, false},
        {"no player cell and no player unit",
         [](WinFailTest& t) {
             t.Own({"A", "B"}, EHexType::enemy);
         },
         true, false},
        {"the last player cell lost while its units walk on, which then fall short",
         [](WinFailTest& t) {
             t.Hex("E1")->currentPeopleCount = 10;
             t.PlayerFight().CreateAndMovePeoples(t.Hex("A"), t.Hex("E1"));
             t.Own({"A", "B"}, EHexType::enemy);
         },
         true, false},
        {"the last player cell lost while its units walk on, which take a cell",
         [](WinFailTest& t) {
             t.PlayerFight().CreateAndMovePeoples(t.Hex("A"), t.Hex("E1"));
             t.Own({"A", "B"}, EHexType::enemy);
         },
         false, false},
        {"nothing left to either side is a loss",
         [](WinFailTest& t) {
             // With these six cells owned by enemy_2, which the level does not name, the
             // conditions for a win and for a loss both hold; the row fixes that the loss takes
             // precedence.
             t.Own({"A", "B"}, EHexType::enemy_2);
             t.Own(kOpponentCells, EHexType::enemy_2);
         },
         true, false},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.what);
        StartCombat();
        c.setUp(*this);
        Capture();
        const bool walking = !Game().playerPeoples.empty() || !Game().enemyPeoples.empty();
        // A decided row with walkers must read false here and true only after they settle; an
        // undecided row expects false both times.
        EXPECT_EQ(Game().winFail, c.decided && !walking) << "decided at once only with nobody walking";
        ASSERT_TRUE(WalkUntilSettled());
        RunFor(0.6);
        EXPECT_EQ(Game().winFail, c.decided);
        if (c.decided) {
            EXPECT_EQ(Player().level, c.won ? 1 : 0);
            // back() needs at least one entry, which a result supplies; an undecided row may have
            // none, hence the condition around it.
            EXPECT_EQ(haptics->Played().back(),
                      c.won ? engine::HapticPattern::Success : engine::HapticPattern::Warning);
        }
        // Returns at once for a decided row; an undecided one gets 180 more frames in which a late
        // check would show.
        RunFor(3.0);
        EXPECT_EQ(Game().winFail, c.decided) << "and nothing else decides it later";
    }
}

TEST_F(WinFailTest, NoCheckRunsBeforeTheFirstCapture) {
    StartCombat();
    Own(kOpponentCells, EHexType::player);
    RunFor(2.0);
    EXPECT_FALSE(Game().winFail);
    Capture();
    EXPECT_TRUE(Game().winFail);
}

TEST_F(WinFailTest, AWinAdvancesPaysSavesAndShowsTheRewardThenNextPlaysTheNextLevel) {
    PlayerData record = Veteran();
    record.levelUI = 4;
    record.money = 10.0f;
    StartCombat(record);
    std::vector<float> paid;
    auto& money = engine::Signals::Get<RefreshMoneySignal>();
    money.AddListener(nullptr, "test", [&](float value, engine::Vec3 at, bool animate) {
        paid.push_back(value);
        EXPECT_EQ(at, engine::Vec3(0.0f));
        EXPECT_FALSE(animate);
    });
    Own(kOpponentCells, EHexType::player);
    Capture();
    // Removed before the frames below, because the lambda refers to the local paid and the signal
    // outlives this test.
    money.RemoveListener(nullptr, "test");
    EXPECT_TRUE(Game().winFail);
    // Named after levelUI as it was during play, 4, although the record already says 5.
    EXPECT_EQ(analytics->Names().back(), "level_4_completed");
    EXPECT_EQ(Player().levelUI, 5);
    EXPECT_EQ(Player().level, 1);
    EXPECT_EQ(paid, (std::vector<float>{75.0f}));
    EXPECT_EQ(Object("/Canvas/Win/Reward")->GetComponent<engine::TextLabel>()->GetText(), "+75");
    // No frame has run since Capture(), so the record was stored within the dispatch itself.
    EXPECT_EQ(StoredPlayer().level, 1) << "saved at once";
    EXPECT_EQ(StoredPlayer().levelUI, 5);

    engine::GameObject* win = Object("/Canvas/Win");
    // 59 and then 61 frames leave one frame of margin on either side of 60, so rounding in the
    // summed frame times cannot tip the check.
    Frame(59);
    EXPECT_FALSE(win->ActiveSelf()) << "the screen waits a second";
    Frame(2);
    EXPECT_TRUE(win->ActiveSelf());
    EXPECT_FALSE(Object("/Canvas/Hud")->ActiveSelf());
    EXPECT_FALSE(Object("/Canvas/Fail")->ActiveSelf());

    Click(Object("/Canvas/Win/Next"));
    Frame();
    ASSERT_TRUE(Errors().empty()) << Errors()[0];
    EXPECT_FALSE(Game().winFail) << "a new attempt";
    EXPECT_NO_THROW(Hex("T1")) << "the next level plays";
}

TEST_F(WinFailTest, ALossSavesNothingAndRetryPlaysTheSameLevel) {
    StartCombat();
    Own({"A", "B"}, EHexType::enemy);
    Capture();
    EXPECT_TRUE(Game().winFail);
    EXPECT_EQ(analytics->Names().back(), "level_1_failed");
    EXPECT_EQ(Player().level, 0);
    EXPECT_EQ(StoredPlayer().levelUI, 1);
    Frame(61);
    EXPECT_TRUE(Object("/Canvas/Fail")->ActiveSelf());
    EXPECT_FALSE(Object("/Canvas/Win")->ActiveSelf());
    EXPECT_FALSE(Object("/Canvas/Hud")->ActiveSelf());

    Click(Object("/Canvas/Fail/Retry"));
    Frame();
    ASSERT_TRUE(Errors().empty()) << Errors()[0];
    EXPECT_FALSE(Game().winFail);
    // A was handed to the enemy above, so a player's A shows that the board was set up anew.
    EXPECT_EQ(Hex("A")->hexType, EHexType::player) << "the same level from its start";
}

TEST_F(WinFailTest, TheListenersGoWithTheSystem) {
    StartCombat();
    auto& check = engine::Signals::Get<CheckWinFailSignal>();
    auto* retry = Object("/Canvas/Fail/Retry")->GetComponent<engine::Button>();
    auto* next = Object("/Canvas/Win/Next")->GetComponent<engine::Button>();
    EXPECT_EQ(check.ListenerCount(), 1u);
    EXPECT_EQ(retry->onClick.ListenerCount(), 1u);
    EXPECT_EQ(next->onClick.ListenerCount(), 1u);
    // The buttons sit under the canvas, not under the destroyed object, so their listener counts
    // can still be read afterwards.
    engine::Destroy(WinFail().gameObject());
    Frame();
    EXPECT_EQ(check.ListenerCount(), 0u);
    EXPECT_EQ(retry->onClick.ListenerCount(), 0u);
    EXPECT_EQ(next->onClick.ListenerCount(), 0u);
    Capture();
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace combat_test
