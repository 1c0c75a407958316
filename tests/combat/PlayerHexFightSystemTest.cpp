// The player's fight, driven through the pointer as a player drives it: drag paths and what they send,
// arrivals and captures, the drag line, and the locks of the tutorial and of a decided level.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "board/HexClickListenerComponent.h"
#include "combat/CombatFixture.h"
#include "engine/core/LiveRefs.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/LineRenderer.h"
#include "engine/signals/Signals.h"
#include "engine/tween/TweenManager.h"

namespace combat_test {
namespace {

// Real pointer steps drive the player's fight here: a press selects an own cell, the drag begins a
// frame later, cells the pointer enters join or replace the selection, and the release turns it
// into walking units. The tests then read the selection and lines from the fight system, the units
// and flags from the shared game state, and the labels, colours and effects from the cells. Later
// frames let the units arrive and count down, capture or reinforce their target. The tutorial
// step, the decided-level flag and the navigation flag can each hold part of this back, so tests
// set them explicitly.
class PlayerFightTest : public CombatTest {
  protected:
    // Looks the cells up on the board loaded now, so call it after StartCombat; a new board has
    // new cells.
    std::vector<const HexComponent*> Path(const std::vector<std::string>& names) {
        std::vector<const HexComponent*> cells;
        for (const std::string& name : names) {
            cells.push_back(Hex(name));
        }
        return cells;
    }
    // Units walking, counted per (start cell -> end cell).
    std::map<std::string, int> Sent() {
        std::map<std::string, int> sent;
        for (PeopleComponent* unit : engine::Live(Game().playerPeoples)) {
            // Checked here so that every test counting routes also proves that the units carry the
            // player's side.
            EXPECT_EQ(unit->hexType, EHexType::player);
            ++sent[unit->startHex->gameObject()->Name() + "->" + unit->endHex->gameObject()->Name()];
        }
        return sent;
    }
    std::vector<engine::LineRenderer*> Lines() {
        // Inactive children are included because a line near its own cell is hidden but still
        // exists.
        return Scene().Find("/DragLines")->GetComponentsInChildren<engine::LineRenderer>(true);
    }
};

// The first name in `path` is pressed and the others are entered in turn. There is one line for
// each selected own cell, so A, B, E1 gives two lines and three markers. An empty `sent` means the
// release sends nothing.
struct PathCase {
    const char* what;
    std::vector<std::string> path;
    std::vector<std::string> markedWhileDragging;
    int linesWhileDragging;
    std::map<std::string, int> sent;
};

TEST_F(PlayerFightTest, DragPathsSendTheRightUnitsWithMouseAndFinger) {
    // The last valid cell is the target and the other own cells are the sources. In A, B, A the
    // target is A, so only B sends; in A, E1, A no other own cell is left to send. Y touches no
    // player cell, but X of the same owner borders B, so Y can be attacked. Nothing of Z's owner
    // borders the player: Z is marked, yet no unit leaves.
    const std::vector<PathCase> cases = {
        {"the pressed cell alone", {"A"}, {"A"}, 1, {}},
        {"a second enemy replaces the first", {"A", "E1", "E2"}, {"A", "E2"}, 1, {{"A->E2", 3}}},
        {"an own cell after an enemy drops it", {"A", "E1", "B"}, {"A", "B"}, 2, {{"A->B", 3}}},
        {"back to the first own cell", {"A", "B", "A"}, {"A", "B"}, 2, {{"B->A", 3}}},
        {"back to the first cell over an enemy", {"A", "E1", "A"}, {"A", "E1"}, 1, {}},
        {"a free slot changes nothing", {"A", "E1", "S1"}, {"A", "E1"}, 1, {{"A->E1", 3}}},
        {"a free slot on the way", {"A", "S1", "E1"}, {"A", "E1"}, 1, {{"A->E1", 3}}},
        {"two sources", {"A", "B", "E1"}, {"A", "B", "E1"}, 2, {{"A->E1", 3}, {"B->E1", 3}}},
        {"an owner bordered elsewhere", {"A", "Y"}, {"A", "Y"}, 1, {{"A->Y", 3}}},
        {"an owner no player cell borders", {"A", "Z"}, {"A", "Z"}, 1, {}},
    };
    for (Pointer via : {Pointer::Mouse, Pointer::Touch}) {
        for (const PathCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (via == Pointer::Mouse ? " (mouse)" : " (touch)"));
            // Every case needs a fresh board, because the previous one emptied its sources.
            StartCombat();
            const std::vector<const HexComponent*> path = Path(c.path);
            Press(path.front(), via);
            EXPECT_FALSE(Game().fightDragAndDrop) << "the drag begins one frame after the press";
            // The drag only exists after this frame; cells entered earlier would not join it.
            Frame();
            ASSERT_TRUE(Game().fightDragAndDrop);
            EXPECT_FALSE(Game().activeNavigate);
            for (std::size_t i = 1; i < path.size(); ++i) {
                MoveTo(path[i], via);
            }
            std::vector<std::string> marked = c.markedWhileDragging;
            // The table lists cells in drag order and the markers come in board order, so both are
            // sorted before comparing.
            std::sort(marked.begin(), marked.end());
            std::vector<std::string> shown = SelectedMarkers();
            std::sort(shown.begin(), shown.end());
            EXPECT_EQ(shown, marked);
            EXPECT_EQ(static_cast<int>(PlayerFight().lines.size()), c.linesWhileDragging);
            Release(via);
            EXPECT_EQ(Sent(), c.sent);
            EXPECT_TRUE(SelectedMarkers().empty());
            EXPECT_TRUE(PlayerFight().selectedHexs.empty());
            EXPECT_TRUE(PlayerFight().lines.empty());
            // A flag left false would block the next drag, as the lock cases below show.
            EXPECT_TRUE(Game().activeNavigate);
            EXPECT_FALSE(Game().fightDragAndDrop);
            for (const auto& [route, units] : c.sent) {
                // The text before the dash is the source, "A" in "A->E1". The source is emptied at
                // the release, not as its units arrive.
                HexComponent* source = Hex(route.substr(0, route.find('-')));
                EXPECT_EQ(source->currentPeopleCount, 0);
                EXPECT_EQ(source->peopleCountText->GetText(), "0");
            }
            // The system's own list is empty at the release, but the line objects are only checked
            // for in the scene a frame later.
            Frame();
            EXPECT_TRUE(Lines().empty()) << "the lines go with the drag";
            EXPECT_TRUE(Errors().empty());
        }
    }
}

TEST_F(PlayerFightTest, ArrivalsCountDownThenCaptureAndReinforce) {
    StartCombat();
    HexComponent* a = Hex("A");
    HexComponent* e1 = Hex("E1");
    // One more than the 3 units on E1, so the same attack shows both a capture and a
    // reinforcement.
    a->currentPeopleCount = 4;
    Drag(Path({"A", "E1"}));
    ASSERT_EQ(Game().playerPeoples.size(), 4u);
    std::vector<std::string> labels;
    bool effectSeen = false;
    // The frame limit turns units that never arrive into a failed check instead of an endless
    // loop.
    for (int i = 0; i < 600 && !Game().playerPeoples.empty(); ++i) {
        Frame();
        const std::string text = e1->peopleCountText->GetText();
        // Only changes are recorded. Two arrivals in one frame would skip a number, so the
        // expected list also requires the units to arrive in different frames.
        if (labels.empty() || labels.back() != text) {
            labels.push_back(text);
        }
        effectSeen = effectSeen || e1->unlockFX->IsPlaying();
    }
    ASSERT_TRUE(Game().playerPeoples.empty());
    // 3 enemy units: the third arrival leaves 0 and takes the cell, the fourth reinforces it.
    EXPECT_EQ(labels, (std::vector<std::string>{"3", "2", "1", "0", "1"}));
    EXPECT_EQ(e1->hexType, EHexType::player);
    EXPECT_EQ(e1->currentPeopleCount, 1);
    EXPECT_TRUE(effectSeen);
    // Exactly one haptic for four arrivals: neither the countdown nor the reinforcement plays one.
    EXPECT_EQ(haptics->Played(), (std::vector<engine::HapticPattern>{engine::HapticPattern::SoftImpact}));
    EXPECT_EQ(BoardTest::VisibleTower(*e1), 0) << "the player's tower stands on the cell";
    EXPECT_EQ(e1->render->GetMaterial()->GetColor("_SecondColor"), Config().hexSettings[2].hexColor);
    EXPECT_EQ(e1->timeToGeneratePeople, Config().unitGenerationSpeedUpgrades[0].value);
    EXPECT_EQ(UnitsInScene().size(), 0u) << "every arrived unit is destroyed";
}

TEST_F(PlayerFightTest, ACaptureNeverLeavesANegativeCountAndAnEmptySourceSendsNothing) {
    StartCombat();
    HexComponent* e1 = Hex("E1");
    // Against an empty cell the single arrival captures at once; plain subtraction would leave -1.
    // The arriving unit is used up, so the count stays 0.
    e1->currentPeopleCount = 0;
    Hex("A")->currentPeopleCount = 1;
    Drag(Path({"A", "E1"}));
    ASSERT_TRUE(WalkUntilSettled());
    EXPECT_EQ(e1->hexType, EHexType::player);
    EXPECT_EQ(e1->currentPeopleCount, 0);
    EXPECT_EQ(e1->peopleCountText->GetText(), "0");

    HexComponent* b = Hex("B");
    b->currentPeopleCount = 0;
    // The false text shows that the label is rewritten even when there is no unit to send.
    b->peopleCountText->SetText("stale");
    Drag(Path({"B", "E2"}));
    EXPECT_TRUE(Game().playerPeoples.empty());
    EXPECT_EQ(b->peopleCountText->GetText(), "0");
}

TEST_F(PlayerFightTest, TheDragLineFollowsThePointerOneUnitPastItAndHidesNearItsCell) {
    StartCombat();
    HexComponent* a = Hex("A");
    Press(a);
    Frame();
    ASSERT_EQ(PlayerFight().lines.size(), 1u);
    engine::LineRenderer* line = PlayerFight().lines[0].Get();
    ASSERT_NE(line, nullptr);
    const engine::Vec3 start = a->transform()->Position();
    // The line starts above the cell's centre at height 1, whatever the cell's own height.
    EXPECT_EQ(line->GetPosition(0), engine::Vec3(start.x, 1.0f, start.z));
    EXPECT_FALSE(line->gameObject()->ActiveSelf()) << "the pointer is still on its cell";

    // The offset (6, 8) is 10 units long, so the end one unit past the pointer lies at (6.6, 8.8)
    // from the cell. The height is 1 because the line runs at that height, and the screen point
    // has to lead back to the same spot.
    const engine::Vec3 target(start.x + 6.0f, 1.0f, start.z + 8.0f);
    const engine::Vec3 screen = engine::Camera::Main()->WorldToScreenPoint(target);
    MoveToScreen(engine::Vec2(screen.x, screen.y));
    EXPECT_TRUE(line->gameObject()->ActiveSelf());
    const engine::Vec3 middle = line->GetPosition(1);
    EXPECT_NEAR(middle.x, target.x, 0.05f);
    EXPECT_NEAR(middle.z, target.z, 0.05f);
    EXPECT_EQ(middle.y, 1.0f);
    const engine::Vec3 past = line->GetPosition(2) - middle;
    EXPECT_NEAR(glm::length(past), 1.0f, 1e-4f);
    // The length is already known to be 1, so a dot product of 1 with the unit direction means the
    // last piece continues the line straight on.
    EXPECT_NEAR(glm::dot(past, glm::normalize(middle - line->GetPosition(0))), 1.0f, 1e-4f);
    const engine::GameObject* tip = line->gameObject()->FindChild("Tip");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->transform()->Position(), line->GetPosition(2)) << "the line ends in its tip";

    // At 1.5 units from its cell the line hides, while at 10 it showed; the limit lies somewhere
    // between.
    const engine::Vec3 near =
        engine::Camera::Main()->WorldToScreenPoint(start + engine::Vec3(1.5f, 1.0f, 0.0f));
    MoveToScreen(engine::Vec2(near.x, near.y));
    EXPECT_FALSE(line->gameObject()->ActiveSelf());
    Release();
}

// `step`, `winFail` and `activeNavigate` are the conditions set before the press, and `dragBegins`
// is the result expected from them.
struct LockCase {
    const char* what;
    ETutorState step;
    bool winFail;
    bool activeNavigate;
    bool dragBegins;
};

TEST_F(PlayerFightTest, ADragBeginsOnlyWhenTheTutorialAndTheBoardAllowIt) {
    const std::vector<LockCase> cases = {
        {"before the placing step is done", ETutorState::installHex, false, true, false},
        {"while waiting for an attack chance", ETutorState::waitingAttackChance, false, true, false},
        {"at the attack step", ETutorState::attack, false, true, true},
        {"after the tutorial", ETutorState::endTutorial, false, true, true},
        {"once the level is decided", ETutorState::endTutorial, true, true, false},
        {"while a bought cell is being placed", ETutorState::endTutorial, false, false, false},
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerData record = Veteran();
        // The tutorial step belongs to the stored record and must be set before loading, while the
        // two flags below are set on the loaded board.
        record.tutorState = c.step;
        StartCombat(record);
        Game().winFail = c.winFail;
        Game().activeNavigate = c.activeNavigate;
        Press(Hex("A"));
        Frame();
        EXPECT_EQ(Game().fightDragAndDrop, c.dragBegins);
        // A drag that begins marks the pressed cell alone, and a refused one marks nothing.
        EXPECT_EQ(SelectedMarkers().size(), c.dragBegins ? 1u : 0u);
        Release();
        EXPECT_FALSE(Game().fightDragAndDrop);
    }
}

TEST_F(PlayerFightTest, AQuickTapLeavesNoDragBehind) {
    StartCombat();
    Press(Hex("A"));
    // The press runs one frame and the drag would begin in the next, which is the frame of this
    // release. The two frames that follow would reveal a drag starting late.
    Release();
    Frame(2);
    EXPECT_FALSE(Game().fightDragAndDrop);
    EXPECT_TRUE(Game().activeNavigate);
    EXPECT_TRUE(PlayerFight().selectedHexs.empty());
    // The pointer then hovering over cells extends nothing and a later release sends nothing.
    MoveTo(Hex("B"));
    MoveTo(Hex("E1"));
    Release();
    EXPECT_TRUE(Game().playerPeoples.empty());
    EXPECT_EQ(Hex("A")->currentPeopleCount, 3);
}

TEST_F(PlayerFightTest, TheAttackStepReportsTheFirstSendingOnceAndArrivalsWaitForThePlacingStep) {
    PlayerData record = Veteran();
    record.tutorState = ETutorState::attack;
    StartCombat(record);
    int reached = 0;
    auto& tutor = engine::Signals::Get<TutorSignal>();
    // The listener captures the local `reached` by reference, so it has to be removed, with the
    // same owner and name, before the test ends.
    tutor.AddListener(nullptr, "test", [&] {
        ++reached;
        // The tutorial moves on at once when its goal is reached.
        Player().tutorState = ETutorState::waitingLevel_3;
    });
    // Two cells send three units each, but the signal may come only once. The listener changes the
    // step while the sending is still being reported.
    Drag(Path({"A", "B", "E1"}));
    EXPECT_EQ(reached, 1);
    tutor.RemoveListener(nullptr, "test");

    // Units on their way wait while the placing step runs again and arrive from the next step on.
    Player().tutorState = ETutorState::installHex;
    // Four seconds are enough for the walk, so all six units stand waiting at E1.
    Frame(240);
    EXPECT_EQ(Game().playerPeoples.size(), 6u);
    EXPECT_EQ(Hex("E1")->hexType, EHexType::enemy);
    // Arrivals count again in this step although a new drag may not begin in it. One frame then
    // resolves all six units, which is more than the 3 needed to take E1.
    Player().tutorState = ETutorState::waitingAttackChance;
    Frame();
    EXPECT_TRUE(Game().playerPeoples.empty());
    EXPECT_EQ(Hex("E1")->hexType, EHexType::player);
}

TEST_F(PlayerFightTest, ADecidedLevelLetsARunningDragFinish) {
    StartCombat();
    Press(Hex("A"));
    Frame();
    // Set in the middle of the drag: E1 can no longer join, so the release finds no target and
    // sends nothing, but it must still clear the drag.
    Game().winFail = true;
    MoveTo(Hex("E1"));
    EXPECT_EQ(SelectedMarkers(), (std::vector<std::string>{"A"})) << "no cell joins any more";
    Release();
    EXPECT_FALSE(Game().fightDragAndDrop);
    EXPECT_TRUE(Game().playerPeoples.empty());
}

TEST_F(PlayerFightTest, TheCellListenersGoWithTheSystem) {
    StartCombat();
    HexComponent* a = Hex("A");
    EXPECT_EQ(a->clickListener->OnMouseDownEvent.Count(), 1u);
    EXPECT_EQ(a->clickListener->OnMouseEnterEvent.Count(), 1u);
    // Only the system's object goes and the cells stay. Listeners left on them would call into a
    // destroyed system at the next press.
    engine::Destroy(PlayerFight().gameObject());
    Frame();
    for (HexComponent* hex : engine::Live(Game().hexs)) {
        EXPECT_EQ(hex->clickListener->OnMouseDownEvent.Count(), 0u) << hex->gameObject()->Name();
        EXPECT_EQ(hex->clickListener->OnMouseEnterEvent.Count(), 0u) << hex->gameObject()->Name();
    }
    // With no listener left, a press on a living cell must pass without an error.
    Press(a);
    Frame();
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace combat_test

namespace combat_test {
namespace {

TEST_F(PlayerFightTest, UnitsWhoseTargetCellIsGoneAreDroppedWithoutHarm) {
    StartCombat();
    Drag(Path({"A", "E1"}));
    ASSERT_EQ(Game().playerPeoples.size(), 3u);
    // The units still refer to this cell as their destination when it disappears.
    engine::Destroy(Hex("E1")->gameObject());
    Frame(2);
    // The units have to leave both the game's list and the scene; clearing only the list would
    // leave their objects standing on the board.
    EXPECT_TRUE(Game().playerPeoples.empty());
    EXPECT_TRUE(UnitsInScene().empty());
    EXPECT_TRUE(haptics->Played().empty()) << "nothing was captured";
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace combat_test
