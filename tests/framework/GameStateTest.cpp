/*
 * Tests how game states collect systems, sort them into callback lists and run them, alone and
 * combined with additional states. Test systems append their callbacks to a shared trace, which
 * the fixture empties before each test, so the checks compare exact call order. Scenes are built
 * inside a BuildScope and committed before anything runs. Tests that use GameState directly run
 * the loop's queue themselves to get the per-frame lists, while the bootstrap tests advance whole
 * frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "TestSystems.h"
#include "framework/BootstrapAccess.h"
#include "framework/ConfigurationError.h"
#include "framework/FSMProcessor.h"
#include "framework/GameState.h"
#include "framework/GameStateComponent.h"

namespace framework_test {
namespace {

using Vantor::GameState;
using Vantor::GameStateComponent;
using Vantor::GameStateID;
using Vantor::SystemRef;
using Strings = std::vector<std::string>;

// Unwraps the references in list order, so a dispatch list can be compared with plain pointers.
std::vector<Vantor::IGameSystem*> Systems(const std::vector<SystemRef>& refs) {
    std::vector<Vantor::IGameSystem*> out;
    for (const SystemRef& ref : refs) {
        out.push_back(ref.system);
    }
    return out;
}

class GameStateTest : public FrameworkFixture {};

TEST_F(GameStateTest, DispatchListsHoldOnlyTheSystemsWhoseClassImplementsTheCallback) {
    InitOnlySystem* initOnly = nullptr;
    InheritsUpdateSystem* inherits = nullptr;
    SystemA* all = nullptr;
    engine::GameObject* root = nullptr;
    {
        engine::Scene::BuildScope build(scene);
        root = MakeState("State", GameStateID::Game);
        initOnly = MakeSystem<InitOnlySystem>("InitOnly", root);
        inherits = MakeSystem<InheritsUpdateSystem>("Inherits", root);
        all = MakeSystem<SystemA>("All", root);
        build.Commit();
    }
    GameState state(GameStateID::Game, {initOnly, inherits, all});
    // Held by reference: the same object is read again below, once the queue has filled the
    // per-frame lists.
    const GameState::Data& data = state.data();
    using List = std::vector<Vantor::IGameSystem*>;
    EXPECT_EQ(Systems(data.InitingSystems), (List{initOnly, all}));
    EXPECT_EQ(Systems(data.GameStartingSystems), (List{all}));
    EXPECT_EQ(Systems(data.StateEnteringSystems), (List{all}));
    EXPECT_EQ(Systems(data.StateExitingSystems), (List{all}));
    EXPECT_EQ(Systems(data.GameEndingSystems), (List{all}));
    // The per-frame half waits for the main loop's queue.
    EXPECT_FALSE(state.PerFrameListsBuilt());
    EXPECT_TRUE(data.UpdatingSystems.empty());
    // Before the lists exist an update is harmless and reaches no system.
    state.Update();
    EXPECT_TRUE(Trace().empty());
    loop.Queue().RunPending();
    EXPECT_TRUE(state.PerFrameListsBuilt());
    EXPECT_EQ(Systems(data.UpdatingSystems), (List{inherits, all}));
    EXPECT_EQ(Systems(data.LateUpdatingSystems), (List{all}));
    EXPECT_EQ(Systems(data.FixedUpdatingSystems), (List{all}));
    EXPECT_EQ(Systems(data.TickingSystems), (List{all}));
    state.Update();
    // Calls follow the order in which the systems were given to the state, and Update runs only
    // the OnUpdate callbacks.
    EXPECT_EQ(Trace(), (Strings{"Inherits.OnUpdate", "All.OnUpdate"}));
}

TEST_F(GameStateTest, AGameSystemClassRegisteredAsAPlainComponentIsReported) {
    UnrecordedSystem* system = nullptr;
    {
        engine::Scene::BuildScope build(scene);
        system = MakeSystem<UnrecordedSystem>("Unrecorded", Make("Root"));
        build.Commit();
    }
    try {
        GameState state(GameStateID::Game, {system});
        // Without this line the test would pass when the constructor throws nothing.
        FAIL() << "expected std::logic_error";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("UnrecordedSystem"), std::string::npos);
    }
}

TEST_F(GameStateTest, CollectionSkipsInactiveSubtreesTakesTheFirstSystemPerObjectAndSharesNestedStates) {
    GameStateComponent* outer = nullptr;
    GameStateComponent* inner = nullptr;
    {
        engine::Scene::BuildScope build(scene);
        engine::GameObject* outerObject = MakeState("Outer", GameStateID::Game);
        outer = outerObject->GetComponent<GameStateComponent>();
        MakeSystem<SystemA>("A", outerObject);
        engine::GameObject* two = Make("Two", outerObject);
        two->AddComponent<SystemB>();
        two->AddComponent<SystemC>();
        engine::GameObject* hidden = Make("Hidden", outerObject);
        MakeSystem<SystemD>("UnderHidden", hidden);
        hidden->SetActive(false);
        engine::GameObject* innerObject = MakeState("Inner", GameStateID::Menu, outerObject);
        inner = innerObject->GetComponent<GameStateComponent>();
        MakeSystem<SystemE>("E", innerObject);
        build.Commit();
    }
    // The three are A, B and E. C is the second system on its object, D sits under an inactive
    // object, and E belongs to the nested state but counts for the outer one as well. The recorded
    // names are class names, not object names.
    EXPECT_EQ(outer->CreateState()->Systems().size(), 3u);
    EXPECT_EQ(outer->systemNames, (Strings{"SystemA", "SystemB", "SystemE"}));
    EXPECT_EQ(inner->CreateState()->Systems().size(), 1u);
    EXPECT_EQ(inner->systemNames, (Strings{"SystemE"}));
    // Cached after the first build.
    EXPECT_EQ(outer->GetState(), outer->GetState());
}

// States A (begin B, end C), B, C, D (end B): B is shared by A and D.
class AdditionalStatesTest : public FrameworkFixture {
  protected:
    void SetUp() override {
        {
            engine::Scene::BuildScope build(scene);
            bootstrap = MakeFramework({GameStateID::Game});
            engine::GameObject* a = MakeState("StateA", GameStateID::Game);
            auto* stateA = a->GetComponent<GameStateComponent>();
            stateA->useAdditionalStates = true;
            stateA->additionalStatesInTheBegining = {GameStateID::Menu};
            stateA->additionalStatesInTheEnd = {GameStateID::Result};
            MakeSystem<SystemA>("A", a);
            MakeSystem<SystemB>("B", MakeState("StateB", GameStateID::Menu));
            MakeSystem<SystemC>("C", MakeState("StateC", GameStateID::Result));
            engine::GameObject* d = MakeState("StateD", GameStateID::Pause);
            auto* stateD = d->GetComponent<GameStateComponent>();
            stateD->useAdditionalStates = true;
            stateD->additionalStatesInTheEnd = {GameStateID::Menu};
            MakeSystem<SystemD>("D", d);
            build.Commit();
        }
    }
    Vantor::Bootstrap* bootstrap = nullptr;
};

// The launched state A covers B and C, so their OnInit runs in begin, own, end order, while
// OnStateEnter reaches A alone. D is not covered by A: it gets OnGameStart but no OnInit yet.
TEST_F(AdditionalStatesTest, EnteringRunsInitOfEveryCoveredStateButEnterOfItsOwnOnly) {
    Frame();
    EXPECT_EQ(Trace(), (Strings{"B.OnGameStart", "A.OnGameStart", "C.OnGameStart", "D.OnGameStart",
                                "B.OnInit", "A.OnInit", "C.OnInit", "A.OnStateEnter"}))
        << "OnGameStart runs once per system although B is covered by A and D";
}

TEST_F(AdditionalStatesTest, FramesRunBeginStatesThenOwnThenEndStates) {
    // The first frame is spent on start, init and enter callbacks, with no updates in its trace.
    // Running two frames before clearing leaves a plain running frame to check, in which D is
    // absent because the current state does not cover it.
    Frame();
    Frame();
    Trace().clear();
    Frame();
    EXPECT_EQ(TraceOf(".OnUpdate"), (Strings{"B.OnUpdate", "A.OnUpdate", "C.OnUpdate"}));
    EXPECT_EQ(TraceOf(".OnLateUpdate"), (Strings{"B.OnLateUpdate", "A.OnLateUpdate", "C.OnLateUpdate"}));
}

TEST_F(AdditionalStatesTest, ASharedStateRunsItsInitOnceAndLeavingRunsOnlyOwnExit) {
    Frame();
    Trace().clear();
    // D's end state B is skipped by the init pass because its systems already had OnInit, and B
    // gets no enter callback since it is only an additional state here.
    bootstrap->ChangeGameState(GameStateID::Pause);  // D with end state B, already initialised through A
    EXPECT_EQ(Trace(), (Strings{"A.OnStateExit", "D.OnInit", "D.OnStateEnter"}));
    Trace().clear();
    // Returning to A repeats only exit and enter; the init callbacks are not run a second time.
    bootstrap->ChangeGameState(GameStateID::Game);
    EXPECT_EQ(Trace(), (Strings{"D.OnStateExit", "A.OnStateEnter"}));
}

TEST_F(AdditionalStatesTest, GameRestartEndsEverySystemOnceBeforeSaving) {
    Frame();
    Trace().clear();
    Vantor::BootstrapAccess::SaveEvent(*bootstrap).Subscribe([] { Trace().push_back("save"); });
    // No build list here: the load request fails after both events have run.
    EXPECT_ANY_THROW(bootstrap->GameRestart(99));
    // D is ended although it was never entered, and B is ended once although two states cover it.
    // Saving comes last, so changes made in OnGameEnd can still be stored.
    EXPECT_EQ(Trace(), (Strings{"B.OnGameEnd", "A.OnGameEnd", "C.OnGameEnd", "D.OnGameEnd", "save"}));
    Trace().clear();
    // A second restart request saves again but does not repeat OnGameEnd.
    EXPECT_ANY_THROW(bootstrap->GameRestart(99));
    EXPECT_EQ(Trace(), (Strings{"save"}));
}

TEST(FSMProcessorTest, KeepsTheFirstStateOfAKeyAndFailsForAnUnknownOneAfterTheExit) {
    Vantor::FSMProcessor<int, std::string> fsm;
    fsm.AddState(1, std::make_shared<std::string>("one"));
    // Adding a key that is already present is ignored without an error, so "one" stays and the
    // final count is 2.
    fsm.AddState(1, std::make_shared<std::string>("other"));
    fsm.AddState(2, std::make_shared<std::string>("two"));
    Strings events;
    fsm.OnStateEnter.Subscribe([&](int key) { events.push_back("enter " + std::to_string(key)); });
    fsm.OnStateExit.Subscribe([&](int key) { events.push_back("exit " + std::to_string(key)); });

    fsm.ChangeState(1);
    EXPECT_EQ(*fsm.CurrentState(), "one");
    // The exit event fires before the key is looked up, so the failed change leaves an "exit 1"
    // with no matching enter, while the current state and key remain at 1.
    EXPECT_THROW(fsm.ChangeState(3), Vantor::ConfigurationError);
    EXPECT_EQ(*fsm.CurrentState(), "one");
    EXPECT_EQ(fsm.CurrentStateKey(), 1);
    // Changing to the current key is not a shortcut: it fires exit and enter again, which gives
    // the last two events.
    fsm.ChangeState(1);
    EXPECT_EQ(events, (Strings{"enter 1", "exit 1", "exit 1", "enter 1"}));
    EXPECT_EQ(fsm.GetAllStates().size(), 2u);
}

TEST_F(GameStateTest, ADestroyedSystemIsSkipped) {
    SystemA* a = nullptr;
    SystemB* b = nullptr;
    {
        engine::Scene::BuildScope build(scene);
        engine::GameObject* root = Make("Root");
        a = MakeSystem<SystemA>("A", root);
        b = MakeSystem<SystemB>("B", root);
        build.Commit();
    }
    GameState state(GameStateID::Game, {a, b});
    // The per-frame lists are built while both systems are alive, so A is already listed when it
    // is destroyed. The update has to notice that and still go on to B.
    loop.Queue().RunPending();
    scene.DestroyImmediate(a->gameObject());
    scene.CollectGarbage();
    state.Update();
    EXPECT_EQ(Trace(), (Strings{"B.OnUpdate"}));
}

}  // namespace
}  // namespace framework_test
