// The tutorial: its eight steps, what each shows, the hands, the events and saves, and the locks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FlowFixture.h"
#include "board/HexComponent.h"
#include "board/LevelComponent.h"
#include "engine/core/LiveRefs.h"
#include "engine/gfx/Animator.h"
#include "engine/gfx/Camera.h"
#include "engine/signals/Signals.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "presentation/flow/CreativeHand.h"
#include "presentation/flow/TutorialHand.h"
#include "presentation/flow/TutorialSystem.h"

namespace flow_test {
namespace {

using engine::Vec2;
using engine::Vec3;

// The two hand accessors dereference what their lookups return, so the scene with the Tutor
// objects and their TutorialHand components has to be loaded before a test calls them. Lookups go
// by path on each call, which keeps them valid after a test loads the scene again.
class TutorialTest : public FlowTest {
  protected:
    engine::GameObject* Hint(const std::string& name) { return Find("/Canvas/Tutor/" + name); }
    TutorialHand& InstallHand() { return *Find("/Canvas/Tutor/InstallHand")->GetComponent<TutorialHand>(); }
    TutorialHand& AttackHand() { return *Find("/Canvas/Tutor/AttackHand")->GetComponent<TutorialHand>(); }
    // Runs one second of real time (the hands' delay) and a little more.
    void WaitForHands() { Frame(62); }
    // Moves the tutorial on by one state without playing the step. The dispatch runs no frame, so
    // checks placed straight after it see only what the handlers did at once.
    void Step() { engine::Signals::Get<TutorSignal>().Dispatch(); }
    std::vector<std::string> TutorialEvents() {
        std::vector<std::string> names;
        for (const std::string& name : analytics->Names()) {
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test. Other events are dropped and the order of the rest is kept.
            if (name.rfind("tutorial_", 0) == 0) {
                names.push_back(name);
            }
        }
        return names;
    }
    // A hand's points are stored with this offset added, so expected screen positions need it too
    // before they can be compared.
    static Vec3 Pointing(const Vec3& screen) { return screen + TutorialHand::kPointerOffset; }
    // Projects with the camera as it stands now. The result matches a hand's stored point only
    // while the view is the one in which the hand took it.
    Vec3 ProjectedAnchor(engine::Transform* anchor) {
        return Pointing(engine::Camera::Main()->WorldToScreenPoint(anchor->Position()));
    }
    // Finds the live cell standing on a level anchor, allowing 0.1 world units of difference. It
    // returns null when the spot is empty, so callers assert before they use it.
    HexComponent* CellAt(const engine::Transform* anchor) {
        for (HexComponent* hex : engine::Live(Game().hexs)) {
            if (glm::distance(hex->transform()->Position(), anchor->Position()) < 0.1f) {
                return hex;
            }
        }
        return nullptr;
    }
};

TEST_F(TutorialTest, TheFirstLevelStartsOverAndShowsThePlacingHandASecondAfterTheTap) {
    // The stored state is deliberately further on than the first lesson: on level 0 the start tap
    // has to bring waitingLevel_3 back to installHex.
    StartLevel(0, ETutorState::waitingLevel_3);
    EXPECT_FALSE(Hint("PlaceHint")->ActiveSelf()) << "nothing before the tap";
    Tap(ScreenCentre());
    EXPECT_EQ(Player().tutorState, ETutorState::installHex);
    EXPECT_TRUE(Hint("PlaceHint")->ActiveInHierarchy());
    // At 60 frames a second, 50 frames are about 0.83 s, short of the delay; the 12 that follow
    // make 62 and pass it.
    Frame(50);
    EXPECT_FALSE(InstallHand().gameObject()->ActiveSelf()) << "the hand waits one second";
    Frame(12);
    ASSERT_TRUE(InstallHand().gameObject()->ActiveInHierarchy());
    const Vec3 button = Find("/Canvas/BuyHex/HexButton")->transform()->Position();
    // The button already has a screen position, so the start point must match exactly. The end
    // point comes from projecting a world anchor and gets half a unit of tolerance.
    EXPECT_EQ(InstallHand().startPointPosition, Pointing(button));
    EXPECT_LT(glm::distance(InstallHand().endPointPosition, ProjectedAnchor(Game().level->instalHexTutor)),
              0.5f);
    // The gesture loops: it reaches the slot, comes back, and goes again.
    float nearest = 1e9f;
    // The hand is only briefly at the slot, so its distance is sampled on each of 120 frames and
    // the smallest is kept. A tween still running after those two seconds shows that the gesture
    // repeats.
    for (int frame = 0; frame < 120; ++frame) {
        Frame();
        nearest = std::min(
            nearest, glm::distance(InstallHand().transform()->Position(), InstallHand().endPointPosition));
    }
    EXPECT_LT(nearest, 1.0f);
    EXPECT_TRUE(engine::TweenManager::Instance().IsTweening(InstallHand().transform()));
    // Both the state from before the tap and the one after it are accepted in the store.
    EXPECT_TRUE(StoredPlayer().tutorState == ETutorState::installHex ||
                StoredPlayer().tutorState == ETutorState::waitingLevel_3)
        << "the start tap itself saves nothing";
}

TEST_F(TutorialTest, EveryStepSwapsItsObjectsTracksItsEventSavesAndShowsItsHand) {
    struct Expect {
        ETutorState state;
        const char* hint;  // shown during the step (null: none)
        bool installHand;
        bool attackHand;
    };
    // Rows follow the order of the states, because the loop signals once per row and expects to
    // land on that row's state. The walk begins in installHex, so the first signal leads to
    // waitingAttackChance.
    const Expect steps[] = {
        {ETutorState::waitingAttackChance, "BorderHint", false, false},
        {ETutorState::attack, "AttackHint", false, true},
        {ETutorState::waitingLevel_3, nullptr, false, false},
        {ETutorState::navigationMove, "MoveHint", false, false},
        {ETutorState::naviationZoomIn, "ZoomInHint", false, false},
        {ETutorState::naviationZoomOut, "ZoomOutHint", false, false},
        {ETutorState::endTutorial, nullptr, false, false},
    };
    const char* hints[] = {"PlaceHint", "BorderHint", "AttackHint", "MoveHint", "ZoomInHint", "ZoomOutHint"};
    StartLevel(0, ETutorState::installHex);
    TapToStartAndGlide();
    WaitForHands();
    ASSERT_TRUE(InstallHand().gameObject()->ActiveSelf());
    for (const Expect& e : steps) {
        const std::string name = std::to_string(static_cast<int>(e.state));
        // Sets the lens by hand before each step, so the attack row can check that the step itself
        // brings the play view back.
        VCam().SetOrthographicSize(40.0f);
        Step();
        EXPECT_EQ(Player().tutorState, e.state);
        EXPECT_EQ(StoredPlayer().tutorState, e.state) << name << ": saved at once";
        EXPECT_FALSE(InstallHand().gameObject()->ActiveSelf()) << name << ": the hands go at once";
        EXPECT_FALSE(AttackHand().gameObject()->ActiveSelf()) << name;
        for (const char* hint : hints) {
            // The null test has to come first: comparing a std::string with a null pointer is
            // undefined behaviour.
            const bool shown = e.hint != nullptr && std::string(hint) == e.hint;
            EXPECT_EQ(Hint(hint)->ActiveSelf(), shown) << name << ", " << hint;
        }
        // A hand appears only after its delay, so the same two objects are checked twice: hidden
        // right after the signal, and in the row's expected state here.
        WaitForHands();
        EXPECT_EQ(InstallHand().gameObject()->ActiveSelf(), e.installHand) << name;
        EXPECT_EQ(AttackHand().gameObject()->ActiveSelf(), e.attackHand) << name;
        if (e.state == ETutorState::attack) {
            // The camera came back to the play view before the hand's points were taken.
            EXPECT_NEAR(VCam().OrthographicSize(), PlayView().size, 1e-3f);
            EXPECT_NEAR(glm::distance(CameraTarget().Position(), PlayView().target), 0.0f, 1e-3f);
            EXPECT_LT(glm::distance(AttackHand().startPointPosition,
                                    ProjectedAnchor(Game().level->startAttackHextTutor)),
                      0.5f);
            EXPECT_LT(
                glm::distance(AttackHand().endPointPosition, ProjectedAnchor(Game().level->attackHexTutor)),
                0.5f);
        }
    }
    // Eight events come from seven signals: the start tap accounts for step 1, and the last signal
    // reports completion instead of a step 8.
    EXPECT_EQ(TutorialEvents(),
              (std::vector<std::string>{"tutorial_step1_installHex", "tutorial_step2_waitingAttackChance",
                                        "tutorial_step3_attack", "tutorial_step4_waitingLevel_3",
                                        "tutorial_step5_navigationMove", "tutorial_step6_naviationZoomIn",
                                        "tutorial_step7_naviationZoomOut", "tutorial_completed"}));
    // Past the end nothing moves any more.
    Step();
    EXPECT_EQ(Player().tutorState, ETutorState::endTutorial);
    EXPECT_EQ(TutorialEvents().size(), 8u);
}

TEST_F(TutorialTest, TheAttackStepPassesWhenThePlayerSendsUnitsAlongTheHandsPath) {
    StartLevel(0, ETutorState::installHex);
    TapToStartAndGlide();
    // Two signals lead from installHex through waitingAttackChance to attack.
    Step();
    Step();
    ASSERT_EQ(Player().tutorState, ETutorState::attack);
    WaitForHands();
    ASSERT_TRUE(AttackHand().gameObject()->ActiveSelf());
    HexComponent* from = CellAt(Game().level->startAttackHextTutor);
    HexComponent* to = CellAt(Game().level->attackHexTutor);
    ASSERT_NE(from, nullptr);
    ASSERT_NE(to, nullptr);
    EXPECT_EQ(from->hexType, EHexType::player);
    // The bought cell of the first step stands on its slot, bordering the enemy.
    HexComponent* placed = CellAt(Game().level->instalHexTutor);
    ASSERT_NE(placed, nullptr);
    // The first step was signalled and not played, so nothing was bought. The cell on the slot is
    // handed to the player and initialised again to give the drag a path of the player's own cells
    // up to the enemy.
    placed->hexType = EHexType::player;
    Hexes().InitHex(placed);
    // The finger follows the hand: from the player's cell over the board onto the enemy.
    TouchDrag(OnScreen(from->transform()->Position()), OnScreen(to->transform()->Position()), 20);
    // No signal is sent by the test here; the drag alone has to complete the step.
    EXPECT_EQ(Player().tutorState, ETutorState::waitingLevel_3);
    EXPECT_FALSE(AttackHand().gameObject()->ActiveSelf());
    EXPECT_EQ(StoredPlayer().tutorState, ETutorState::waitingLevel_3);
}

TEST_F(TutorialTest, AFinishedTutorialNeverShowsAgainAcrossRestarts) {
    // The same stored state restarts the lessons on level 0, but on level index 2 it leads on to
    // the navigation lessons.
    StartLevel(2, ETutorState::waitingLevel_3);
    TapToStartAndGlide();
    ASSERT_EQ(Player().tutorState, ETutorState::navigationMove) << "the third level's start moved it on";
    EXPECT_TRUE(Hint("MoveHint")->ActiveSelf());
    // Three signals pass navigationMove, naviationZoomIn and naviationZoomOut and end in
    // endTutorial.
    Step();
    Step();
    Step();
    ASSERT_EQ(StoredPlayer().tutorState, ETutorState::endTutorial);
    for (int level : {3, 7}) {
        // A new load reads the record from the store, as a restart of the program does.
        PlayerData stored = StoredPlayer();
        // Only the level changes; the tutorial state stays as the game itself stored it, which is
        // what the reload has to respect.
        stored.level = level;
        StorePlayer(stored);
        LoadScene("scenes/game");
        Frame();
        TapToStartAndGlide();
        // Without this wait, a hand wrongly scheduled by the restart would not have appeared yet
        // and the checks below would pass too early.
        WaitForHands();
        EXPECT_EQ(Player().tutorState, ETutorState::endTutorial);
        for (const char* hint :
             {"PlaceHint", "BorderHint", "AttackHint", "MoveHint", "ZoomInHint", "ZoomOutHint"}) {
            EXPECT_FALSE(Hint(hint)->ActiveSelf()) << level << ": " << hint;
        }
        EXPECT_FALSE(InstallHand().gameObject()->ActiveSelf());
        EXPECT_FALSE(AttackHand().gameObject()->ActiveSelf());
    }
}

TEST_F(TutorialTest, ProductionRunsOnlyBetweenTheLessonsAndAfterThem) {
    // Production and the opponents keep still while a lesson is on.
    for (const ETutorState state : {ETutorState::installHex, ETutorState::attack, ETutorState::waitingLevel_3,
                                    ETutorState::navigationMove, ETutorState::endTutorial}) {
        StartLevel(4, state);
        TapToStartAndGlide();
        // Starting a level can change the state, as waitingLevel_3 becomes navigationMove on level
        // index 2, so the state under test is put back before counting.
        Player().tutorState = state;
        auto units = [this] {
            int sum = 0;
            for (const HexComponent* hex : engine::Live(Game().hexs)) {
                sum += hex->currentPeopleCount;
            }
            return sum;
        };
        const int before = units();
        // Eight seconds at 60 frames a second give production time to show in the sum.
        Frame(60 * 8);
        const bool produces = state == ETutorState::waitingLevel_3 || state == ETutorState::endTutorial;
        // Any difference in the total counts as activity, whether units were gained or lost.
        EXPECT_EQ(units() != before, produces) << static_cast<int>(state);
    }
}

}  // namespace
}  // namespace flow_test

namespace flow_test {
namespace {

TEST_F(TutorialTest, ThePointerHandFollowsTheFingerAndClicksOnEachPress) {
    StartLevel(1, ETutorState::endTutorial);
    engine::GameObject* canvas = Find("/Canvas");
    engine::GameObject* hand = Scene().CreateGameObject("PointerHand", canvas->transform());
    hand->AddComponent<engine::RectTransform>();
    auto* animator = hand->AddComponent<engine::Animator>();
    hand->AddComponent<CreativeHand>();
    Frame();
    auto& in = GetRuntime().InputEvents();
    const Vec2 at(300, 500);
    // Queued input takes effect in the next frame, so each event is followed by one before the
    // checks. The finger id 4 stays the same throughout, making this a single press.
    in.Add(engine::InputEvent::TouchBegin(4, at));
    Frame();
    // The hand sits at (+50, -50) from the touch: (300, 500) gives (350, 450), and after the move
    // (400, 520) gives (450, 470).
    EXPECT_EQ(hand->transform()->Position(), Vec3(350, 450, 0)) << "the fingertip on the finger";
    EXPECT_EQ(animator->TriggerHistory(), std::vector<std::string>{"Click"});
    in.Add(engine::InputEvent::TouchMove(4, at + Vec2(100, 20)));
    Frame();
    EXPECT_EQ(hand->transform()->Position(), Vec3(450, 470, 0));
    in.Add(engine::InputEvent::TouchEnd(4, at + Vec2(100, 20)));
    Frame();
    // The history accumulates, so a size of 1 after the move and the release shows that neither
    // fired a second click.
    EXPECT_EQ(animator->TriggerHistory().size(), 1u) << "one click per press";
}

}  // namespace
}  // namespace flow_test
