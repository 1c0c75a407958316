// Buying cells through the real input path: the press on the buy button, the carried cell under the pointer
// (mouse and touch), the lit outlines, the drop rules (nearest eligible slot, reach, ties, slots beside
// opponents only), the gem limits, the attack drag and the tutorial's steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EconomyFixture.h"
#include "economy/BuyHexSystem.h"
#include "engine/core/LiveRefs.h"
#include "engine/signals/Signals.h"

namespace economy_test {
namespace {

// Each test starts with a loaded scene and a listener that counts gem dispatches. The signal is
// global and the listener captures this, so TearDown() must remove it with the same owner and name
// before the fixture goes.
class BuyHexSystemTest : public EconomyTest {
  protected:
    void SetUp() override {
        StartEconomy();
        engine::Signals::Get<AddGemSignal>().AddListener(this, "count",
                                                         [this](std::int32_t) { ++gemDispatches; });
    }
    void TearDown() override { engine::Signals::Get<AddGemSignal>().RemoveListener(this, "count"); }

    // Fetched at each call rather than kept, because tests that call StartEconomy() again start a
    // new runtime with its own systems.
    BuyHexSystem& Buy() { return *Boot().GetSystem<BuyHexSystem>(); }
    engine::GameObject& ButtonObject() { return *Object("/Canvas/HexButton"); }
    engine::Vec2 ButtonCentre() { return CentreOf(ButtonObject()); }
    // A drag from the buy button to the screen point of `world` and a release there.
    void DragTo(engine::Vec3 world, bool touch = false) {
        // Three frames, one event each, so the carried cell has followed the pointer before the
        // release decides the drop.
        Press(ButtonCentre(), touch);
        MoveTo(ScreenOf(world), touch);
        Release(ScreenOf(world), touch);
    }
    // Names come in the order of Game().hexs, so a comparison with a list checks that order too;
    // cells without a border are skipped.
    std::vector<std::string> LitOutlines() {
        std::vector<std::string> lit;
        for (HexComponent* hex : engine::Live(Game().hexs)) {
            if (hex->border != nullptr && hex->border->ActiveSelf()) {
                lit.push_back(hex->gameObject()->Name());
            }
        }
        return lit;
    }
    static engine::Vec3 At(const HexComponent* hex) { return hex->transform()->Position(); }

    int gemDispatches = 0;
};

TEST_F(BuyHexSystemTest, APressPicksUpACellThatFollowsThePointerAndTheDropBuysTheNearestSlot) {
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "mouse");
        // SetUp() has already started one, but the first pass spends 30 gems and a slot, so each
        // pass needs a fresh start.
        StartEconomy();
        // The recorder belongs to the fixture and outlives the restart; without this the second
        // pass would find the first pass's pulse as well.
        haptics->Clear();
        ASSERT_TRUE(ButtonObject().ActiveSelf()) << "60 gems buy a cell";
        EXPECT_EQ(Text("/Canvas/HexButton/Cost"), "30");
        Press(ButtonCentre(), touch);
        EXPECT_FALSE(ButtonObject().ActiveSelf());
        EXPECT_FALSE(Game().activeNavigate);
        ASSERT_NE(Buy().CreatedHex(), nullptr);
        EXPECT_TRUE(Buy().CreatedHex()->ActiveSelf());
        const std::vector<std::string> eligible = {"Hex_0_1", "Hex_0_2", "Hex_1_0", "Hex_1_2",
                                                   "Hex_2_0", "Hex_2_2", "Hex_3_0", "Hex_3_1"};
        EXPECT_EQ(LitOutlines(), eligible) << "the free slots beside the player's cells";

        // The carried cell stays under the pointer on the tilted camera.
        const engine::Vec3 over(9.0f, 0.0f, 9.0f);
        MoveTo(ScreenOf(over), touch);
        const engine::Vec3 carried = Buy().CreatedHex()->transform()->Position();
        // The target is a ground point, while the cell hangs at kCarryHeight: x and z must match
        // the ground under the pointer, not the point where the view ray crosses the carry height.
        EXPECT_NEAR(carried.x, over.x, 0.02f);
        EXPECT_NEAR(carried.z, over.z, 0.02f);
        EXPECT_FLOAT_EQ(carried.y, BuyHexSystem::kCarryHeight);

        HexComponent* slot = Cell(3, 0);
        // Together with the 5.1 case of the next test this brackets the reach between 4.9 and 5.1
        // without fixing the exact limit.
        const engine::Vec3 drop = At(slot) + engine::Vec3(0.0f, 0.0f, 4.9f);
        MoveTo(ScreenOf(drop), touch);
        Release(ScreenOf(drop), touch);
        EXPECT_EQ(slot->hexType, EHexType::player) << "4.9 from the nearest slot is within reach";
        EXPECT_TRUE(slot->active);
        EXPECT_EQ(slot->currentPeopleCount, 3) << "the starting units of the player's upgrade level";
        EXPECT_EQ(slot->peopleCountText->GetText(), "3");
        EXPECT_EQ(Game().gemCount, 30);
        EXPECT_EQ(Text("/Canvas/GemPanel/GemText"), "30");
        EXPECT_EQ(haptics->Played(), std::vector<engine::HapticPattern>{engine::HapticPattern::MediumImpact});
        EXPECT_TRUE(LitOutlines().empty());
        EXPECT_TRUE(Game().activeNavigate);
        EXPECT_FALSE(Buy().CreatedHex()->ActiveSelf());
        EXPECT_TRUE(ButtonObject().ActiveSelf()) << "30 gems still buy one";
    }
}

TEST_F(BuyHexSystemTest, ADropOutOfReachOrBesideOpponentsOnlyBuysNothing) {
    struct Case {
        const char* what;
        float beyond;
        bool opponentNeighbour;
    };
    const Case cases[] = {
        {"5.1 from the nearest slot", 5.1f, false},
        {"on a slot whose only owned neighbour is an opponent's", 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartEconomy();
        gemDispatches = 0;
        if (c.opponentNeighbour) {
            // Hex_2_1 is the one owned neighbour of Hex_3_0, so changing its owner makes the slot
            // ineligible. The drop is then exactly on the slot, which leaves distance no part in
            // the refusal.
            Cell(2, 1)->hexType = EHexType::enemy;
        }
        HexComponent* slot = Cell(3, 0);
        DragTo(At(slot) + engine::Vec3(0.0f, 0.0f, c.beyond));
        // purchased is the type of a free slot that can still be bought; a completed buy turns it
        // into player.
        EXPECT_EQ(slot->hexType, EHexType::purchased);
        EXPECT_EQ(Game().gemCount, 60);
        // Unchanged gems alone would also fit a spend and a refund, so no dispatch at all is
        // expected.
        EXPECT_EQ(gemDispatches, 0);
        EXPECT_TRUE(ButtonObject().ActiveSelf());
        EXPECT_TRUE(LitOutlines().empty());
        EXPECT_TRUE(Game().activeNavigate);
    }
}

TEST_F(BuyHexSystemTest, AmongEquallyNearSlotsTheFirstMetIsBought) {
    // Hex_0_1 and Hex_0_2 both border Hex_1_1, the first player cell, in that order.
    Cell(0, 1)->transform()->SetPosition(engine::Vec3(4.0f, 0.0f, 0.0f));
    Cell(0, 2)->transform()->SetPosition(engine::Vec3(8.0f, 0.0f, 0.0f));
    // Both slots lie 2 away along x and 1 along z, so their distances are exactly equal. The
    // carried cell exists even without a press, so it can be put there directly, free of pointer
    // rounding.
    Buy().CreatedHex()->transform()->SetPosition(engine::Vec3(6.0f, BuyHexSystem::kCarryHeight, -1.0f));
    Buy().FindNearestPlaceAndInstallHex();
    EXPECT_EQ(Cell(0, 1)->hexType, EHexType::player);
    EXPECT_EQ(Cell(0, 2)->hexType, EHexType::purchased);
}

TEST_F(BuyHexSystemTest, TheGemsLimitBuyingAndTheButtonShowsExactlyWhileTheySuffice) {
    engine::Signals::Get<AddGemSignal>().Dispatch(-30);
    ASSERT_EQ(Game().gemCount, 30);
    EXPECT_TRUE(ButtonObject().ActiveSelf()) << "exactly the cost is enough";
    DragTo(At(Cell(1, 0)));
    EXPECT_EQ(Cell(1, 0)->hexType, EHexType::player);
    EXPECT_EQ(Game().gemCount, 0);
    EXPECT_FALSE(ButtonObject().ActiveSelf()) << "hidden by the same dispatch that spent the gems";

    // With too few gems a press (were the button reachable) starts nothing.
    engine::Signals::Get<AddGemSignal>().Dispatch(29);
    EXPECT_FALSE(ButtonObject().ActiveSelf());
    // A hidden button takes no press, so the handler is called directly to show that it checks the
    // gems itself: 29 is one short.
    Buy().HexButtonPointerDown();
    EXPECT_TRUE(Game().activeNavigate);
    EXPECT_FALSE(Buy().CreatedHex()->ActiveSelf());
    engine::Signals::Get<AddGemSignal>().Dispatch(1);
    EXPECT_TRUE(ButtonObject().ActiveSelf());
}

TEST_F(BuyHexSystemTest, NoPlacementStartsDuringAnAttackDragAndGemsDoNotShowTheButtonMidPlacement) {
    Game().fightDragAndDrop = true;
    Press(ButtonCentre());
    EXPECT_TRUE(Game().activeNavigate);
    EXPECT_FALSE(Buy().CreatedHex()->ActiveSelf());
    EXPECT_TRUE(LitOutlines().empty());
    Release(ButtonCentre());
    Game().fightDragAndDrop = false;

    Press(ButtonCentre());
    ASSERT_FALSE(ButtonObject().ActiveSelf());
    // 61 gems would normally show the button, so only the running placement keeps it hidden.
    engine::Signals::Get<AddGemSignal>().Dispatch(1);
    EXPECT_FALSE(ButtonObject().ActiveSelf()) << "a gem arriving while placing leaves the button hidden";
    MoveTo(ScreenOf(At(Cell(2, 2))));
    Release(ScreenOf(At(Cell(2, 2))));
    EXPECT_EQ(Cell(2, 2)->hexType, EHexType::player);
}

TEST_F(BuyHexSystemTest, PlacingMovesTheTutorialOnOnceOrTwiceBesideTheFirstOpponent) {
    struct Case {
        ETutorState start;
        int row, column;
        ETutorState end;
        int advances;
    };
    // Hex_1_2 borders two cells of `enemy`; Hex_3_0 none; Hex_1_0 borders an `enemy_1` cell only.
    const Case cases[] = {
        {ETutorState::installHex, 3, 0, ETutorState::waitingAttackChance, 1},
        {ETutorState::installHex, 1, 2, ETutorState::attack, 2},
        {ETutorState::installHex, 1, 0, ETutorState::waitingAttackChance, 1},
        {ETutorState::waitingAttackChance, 1, 2, ETutorState::attack, 1},
        {ETutorState::endTutorial, 1, 2, ETutorState::endTutorial, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from step " + std::to_string(static_cast<int>(c.start)) + " on Hex_" +
                     std::to_string(c.row) + "_" + std::to_string(c.column));
        PlayerData record;
        record.tutorState = c.start;
        // Stored before the start, because the player record, tutorial step included, is read from
        // storage when the game starts.
        StorePlayer(record);
        StartEconomy();
        int advances = 0;
        // Stands in for the tutorial: every dispatch moves the step on by one, synchronously.
        engine::Signals::Get<TutorSignal>().AddListener(this, "tutor", [this, &advances] {
            ++advances;
            // Trace of the second row: the placement's first dispatch moves installHex to
            // waitingAttackChance, then the neighbouring enemy prompts a second one to attack.
            // This works only because the step changes within the dispatch and those three
            // enumerators are consecutive.
            Player().tutorState = static_cast<ETutorState>(static_cast<int>(Player().tutorState) + 1);
        });
        DragTo(At(Cell(c.row, c.column)));
        // Taken off in each round, since the lambda refers to this round's advances and a
        // left-over listener would write to it after its end.
        engine::Signals::Get<TutorSignal>().RemoveListener(this, "tutor");
        EXPECT_EQ(Cell(c.row, c.column)->hexType, EHexType::player);
        EXPECT_EQ(Player().tutorState, c.end);
        EXPECT_EQ(advances, c.advances);
    }
}

}  // namespace
}  // namespace economy_test
