// The computer opponents: their timers and chance rolls, the choices of each action, and how their units
// resolve on arrival.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "board/LevelComponent.h"
#include "combat/CombatFixture.h"
#include "engine/core/LiveRefs.h"
#include "engine/loop/Random.h"

namespace combat_test {
namespace {

// The opponents' fight system is exercised here in two ways: whole frames are run to see its
// timers, locks and arrivals, and single actions are called directly to see which cells they
// choose. Each action's outcome is read from the shared game state, mainly the list of walking
// enemy units, right after the call and before a frame can let units arrive. Random choices are
// made repeatable by seeding the global generator and replaying the same draws on a separate one.
// Tests with several cases load the board anew for each, because an action changes counts and
// owners.
constexpr int kOpponentBoard = 1;

class EnemyFightTest : public CombatTest {
  protected:
    // Builds the routes from the units themselves, so three units from O2 to T3 give {"O2->T3",
    // 3}. Units leave the list when they arrive, so this has to be read before they do.
    std::map<std::string, int> Sent() {
        std::map<std::string, int> sent;
        for (PeopleComponent* unit : engine::Live(Game().enemyPeoples)) {
            ++sent[unit->startHex->gameObject()->Name() + "->" + unit->endHex->gameObject()->Name()];
        }
        return sent;
    }
    // Pairs names and counts by index, so `counts` needs at least as many entries as `names`. Only
    // the number changes; the cell's label keeps its old text until the system writes it.
    void SetCounts(const std::vector<std::string>& names, const std::vector<int>& counts) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            Hex(names[i])->currentPeopleCount = counts[i];
        }
    }
    // Hands the cell over without going through the system, so no colour, border or effect changes
    // with it.
    void MakeOwn(const std::string& name, EHexType owner) {
        Hex(name)->hexType = owner;
        Hex(name)->active = true;
    }
    // Returned by reference, so a test sees the timers advance.
    LevelSettings& Opponent() { return Game().level->levelSettings[0]; }
};

TEST_F(EnemyFightTest, EveryTimerActsWhenItsIntervalIsReachedAndDropsTheOvershoot) {
    // 0.3 s frames: 16 frames make 4.8 s, the 17th 5.1 s; with the overshoot carried the second action would
    // come one frame early.
    StartCombat(Veteran(), kOpponentBoard, 0.3);
    Game().gameStart = true;
    std::vector<int> actedOn;
    for (int frame = 1; frame <= 40; ++frame) {
        Frame();
        const LevelSettings& entry = Opponent();
        // Each ordinary frame adds 0.3 s, so exactly zero can only mean a reset in this frame. The
        // other three timers must have been reset in the same frame.
        if (entry.currentTime == 0.0f) {
            actedOn.push_back(frame);
            EXPECT_EQ(entry.currentTimeToRandomAttack, 0.0f);
            EXPECT_EQ(entry.currentTimeToWinAttack, 0.0f);
            EXPECT_EQ(entry.currentTimeToSendAlias, 0.0f);
        }
        if (frame == 17) {
            EXPECT_EQ(Hex("F1")->hexType, EHexType::enemy) << "the buy went ahead";
            EXPECT_FALSE(Game().enemyPeoples.empty()) << "the attacks went ahead";
        }
    }
    EXPECT_EQ(actedOn, (std::vector<int>{17, 34}));

    // Stopped timers keep what they gathered.
    const float gathered = Opponent().currentTime;
    // Six frames after the reset in frame 34 about 1.8 s are gathered. The 20 frames that follow
    // last 6 s, long enough for a running timer to change or reset.
    Game().winFail = true;
    Frame(20);
    EXPECT_EQ(Opponent().currentTime, gathered);
}

TEST_F(EnemyFightTest, TheTutorialStopsTheOpponentsAndTheirArrivals) {
    PlayerData record = Veteran();
    record.tutorState = ETutorState::attack;
    StartCombat(record, kOpponentBoard);
    Game().gameStart = true;
    // The direct call sends units although the tutorial holds the timers, so the lock on arrivals
    // can be tested separately.
    EnemyFight().CreateAndMovePeoples(Hex("O1"), Hex("T1"));
    // At 60 frames a second this is about 6.7 s, more than the interval seen in the timer test and
    // enough for the walk. The units are therefore already at their target, and a single frame
    // resolves all three once the tutorial step changes.
    Frame(400);
    EXPECT_EQ(Opponent().currentTime, 0.0f);
    EXPECT_EQ(Game().enemyPeoples.size(), 3u) << "units wait where they stand";
    Player().tutorState = ETutorState::waitingLevel_3;
    Frame();
    EXPECT_TRUE(Game().enemyPeoples.empty());
}

// With a roll of 37 a chance of 37.5 passes, with 38 it does not. A chance of -1 is below every
// roll, and a chance of 0 passes only on a roll of 0.
TEST_F(EnemyFightTest, AChanceLetsTheActionThroughUnlessItIsBelowTheRoll) {
    int zeroRollsPassed = 0;
    for (std::uint64_t seed = 1; seed <= 400; ++seed) {
        engine::RandomGenerator reference;
        reference.Seed(seed);
        const int r = reference.Range(0, 100);
        for (float chance : {-1.0f, 0.0f, 37.5f, 99.0f, 100.0f}) {
            // Every call to Roll uses up a draw, so the seed is set again for each chance;
            // otherwise the later ones would not meet the roll `r`.
            engine::Random::InitState(seed);
            EXPECT_EQ(EnemyHexFightSystem::Roll(chance), !(chance < static_cast<float>(r)))
                << "seed " << seed << ", chance " << chance;
        }
        zeroRollsPassed += r == 0 ? 1 : 0;
    }
    EXPECT_GT(zeroRollsPassed, 0) << "a chance of 0 still acts when the roll is 0";
}

// `own` holds the counts of O1 to O3 and `targets` those of T1 to T3; `route` is the only route
// expected.
struct WinAttackCase {
    std::vector<int> own;
    std::vector<int> targets;
    std::string route;
};

TEST_F(EnemyFightTest, WinAttackSendsTheStrongestCellAtTheLastTargetItOutnumbers) {
    // With 4, 9, 9 the first of the tied strongest cells, O2, attacks. Its 9 units outnumber 3 and
    // 8 but not 12, and the later match, T3, wins. Against 10, 12, 9 nothing is outnumbered, since
    // equal is not enough, and the attack still goes to T1.
    const std::vector<WinAttackCase> cases = {
        {{4, 9, 9}, {3, 12, 8}, "O2->T3"},
        {{4, 9, 9}, {10, 12, 9}, "O2->T1"},
        {{5, 5, 5}, {7, 2, 9}, "O1->T2"},
        {{1, 2, 11}, {3, 12, 8}, "O3->T3"},
    };
    for (const WinAttackCase& c : cases) {
        StartCombat(Veteran(), kOpponentBoard);
        SetCounts({"O1", "O2", "O3"}, c.own);
        SetCounts({"T1", "T2", "T3"}, c.targets);
        const std::string source = c.route.substr(0, 2);
        // Read before the attack, which empties the source.
        const int units = Hex(source)->currentPeopleCount;
        EnemyFight().WinAttack(Opponent());
        EXPECT_EQ(Sent(), (std::map<std::string, int>{{c.route, units}})) << c.route;
        EXPECT_EQ(Hex(source)->currentPeopleCount, 0);
        EXPECT_EQ(Hex(source)->peopleCountText->GetText(), "0");
    }
}

TEST_F(EnemyFightTest, RandomAttackDrawsTheSourceThenTheTarget) {
    for (std::uint64_t seed : {3u, 11u, 29u, 57u}) {
        StartCombat(Veteran(), kOpponentBoard);
        engine::RandomGenerator reference;
        reference.Seed(seed);
        // This draw stands for the chance roll that comes before the two choices. Leaving it out
        // would shift the source and target draws by one.
        reference.Range(0, 100);
        const int i = reference.Range(0, 3);
        const int j = reference.Range(0, 3);
        const std::string route = "O" + std::to_string(i + 1) + "->T" + std::to_string(j + 1);
        engine::Random::InitState(seed);
        EnemyFight().RandomAttack(Opponent());
        EXPECT_EQ(Sent(), (std::map<std::string, int>{{route, 3}})) << "seed " << seed;
    }
}

// `own` and `counts` run in parallel, and an empty `sent` means that no unit may leave.
struct AliasCase {
    const char* what;
    std::vector<std::string> own;
    std::vector<int> counts;
    std::map<std::string, int> sent;
};

TEST_F(EnemyFightTest, SendAliasGathersUpToThreeStrongCellsInTheWeakestOther) {
    // Five units are enough to donate and four are not. In the first case 6, 7 and 8 go to O3,
    // which holds 1, while F1 with 2 stays out. In the second O1 is both donor and weakest, so it
    // receives 7 and sends nothing to itself. In the third four cells qualify, but F2 keeps its
    // units.
    const std::vector<AliasCase> cases = {
        {"three donors and the weakest",
         {"O1", "F1", "O2", "F2", "O3"},
         {6, 2, 7, 8, 1},
         {{"O1->O3", 6}, {"O2->O3", 7}, {"F2->O3", 8}}},
        {"the first cell receives even as a donor", {"O1", "O2"}, {5, 7}, {{"O2->O1", 7}}},
        {"no more than three donors",
         {"O1", "F1", "O2", "F2", "O3"},
         {5, 5, 5, 5, 1},
         {{"O1->O3", 5}, {"F1->O3", 5}, {"O2->O3", 5}}},
        {"no donor", {"O1", "O2", "O3"}, {4, 1, 3}, {}},
    };
    for (const AliasCase& c : cases) {
        SCOPED_TRACE(c.what);
        StartCombat(Veteran(), kOpponentBoard);
        // The board starts with all three as opponent cells. Clearing them first leaves exactly
        // the cells in `c.own` to the opponent; O3 would otherwise join the second case.
        for (const char* name : {"O1", "O2", "O3"}) {
            Hex(name)->hexType = EHexType::player;
        }
        for (const std::string& name : c.own) {
            MakeOwn(name, EHexType::enemy);
        }
        SetCounts(c.own, c.counts);
        EnemyFight().SendAlias(Opponent());
        EXPECT_EQ(Sent(), c.sent);
    }
}

TEST_F(EnemyFightTest, TakingAFreeSlotTakesOnePerCall) {
    StartCombat(Veteran(), kOpponentBoard);
    HexComponent* f1 = Hex("F1");
    EnemyFight().TryToBuyHex(Opponent());
    EXPECT_EQ(f1->hexType, EHexType::enemy);
    EXPECT_TRUE(f1->active);
    EXPECT_EQ(f1->peopleCountText->GetText(), "0");
    EXPECT_FALSE(f1->border->ActiveSelf());
    EXPECT_TRUE(f1->fightFX->IsPlaying());
    EXPECT_EQ(f1->render->GetMaterial()->GetColor("_SecondColor"), Config().hexSettings[3].hexColor);
    EXPECT_EQ(f1->timeToGeneratePeople, 2.5f) << "breeds at the opponent's pace";
    for (const char* other : {"F2", "F3", "F4"}) {
        // `purchased` is the type of a slot that nobody has taken yet.
        EXPECT_EQ(Hex(other)->hexType, EHexType::purchased) << other;
    }
    // The next call takes the first free neighbour of the first own cell that still has one.
    HexComponent* next = nullptr;
    // Worked out before the second call, which changes the very types compared here. The null
    // check keeps the first match in board order, then neighbour order; F1 now counts as an own
    // cell too.
    for (HexComponent* own : engine::Live(Game().hexs)) {
        for (HexComponent* n : engine::Live(own->neighboringHexs)) {
            if (next == nullptr && own->hexType == EHexType::enemy && n->hexType == EHexType::purchased) {
                next = n;
            }
        }
    }
    ASSERT_NE(next, nullptr);
    EnemyFight().TryToBuyHex(Opponent());
    int taken = 0;
    for (HexComponent* hex : engine::Live(Game().hexs)) {
        // Only the slots' names begin with F, so the opponent's starting cells are not counted.
        taken += hex->gameObject()->Name()[0] == 'F' && hex->hexType == EHexType::enemy ? 1 : 0;
    }
    EXPECT_EQ(next->hexType, EHexType::enemy);
    EXPECT_EQ(taken, 2);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(EnemyFightTest, OpponentsCaptureEachOtherAndUnitsKeepTheSideTheyLeftWith) {
    StartCombat();
    HexComponent* e1 = Hex("E1");
    HexComponent* x = Hex("X");
    e1->currentPeopleCount = 4;
    // Switched on by hand so that the later check proves the capture hides it.
    x->border->SetActive(true);
    EnemyFight().CreateAndMovePeoples(e1, x);
    ASSERT_EQ(Game().enemyPeoples.size(), 4u);
    // The cell they left changes hands before they arrive.
    e1->hexType = EHexType::enemy_1;
    bool effectSeen = false;
    for (int i = 0; i < 600 && !Game().enemyPeoples.empty(); ++i) {
        Frame();
        // Sampled every frame because the effect may have ended by the time the last unit arrives.
        effectSeen = effectSeen || x->fightFX->IsPlaying();
    }
    ASSERT_TRUE(Game().enemyPeoples.empty());
    EXPECT_EQ(x->hexType, EHexType::enemy);
    EXPECT_EQ(x->currentPeopleCount, 1);
    EXPECT_EQ(x->peopleCountText->GetText(), "1");
    EXPECT_FALSE(x->border->ActiveSelf());
    EXPECT_TRUE(effectSeen);
    EXPECT_FALSE(x->unlockFX->IsPlaying()) << "the player's effect is for the player's captures";
    EXPECT_TRUE(haptics->Played().empty()) << "opponents' captures play no haptic";
    EXPECT_EQ(BoardTest::VisibleTower(*x), 0);
    EXPECT_EQ(x->render->GetMaterial()->GetColor("_SecondColor"), Config().hexSettings[3].hexColor);
    EXPECT_EQ(UnitsInScene().size(), 0u);
}

}  // namespace
}  // namespace combat_test
