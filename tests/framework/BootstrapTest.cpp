/*
 * Runs small scenes through the framework's start-up and checks the order of what follows:
 * injection, game start, state changes, per-frame callbacks and error reports. A test usually
 * builds its scene inside a BuildScope, commits it, and calls Frame(), the first of which performs
 * the start-up. The test systems write "<name>.<callback>" into the shared Trace(), which is
 * compared as a whole or filtered with TraceOf, and loop.Errors() collects what the frame loop
 * caught. Tests about later behaviour clear the trace after the first frame so that start-up
 * entries do not mix in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "TestSystems.h"
#include "framework/Bootstrap.h"
#include "framework/BootstrapAccess.h"
#include "framework/ConfigurationError.h"
#include "framework/DontDestroySingleton.h"
#include "framework/GameStateInstaller.h"

namespace framework_test {
namespace {

using Vantor::Bootstrap;
using Vantor::BootstrapAccess;
using Vantor::GameStateID;
using Strings = std::vector<std::string>;

// Gives the plain tests a suite name of their own; the fault cases further down derive from the
// same fixture but take a parameter.
class BootstrapTest : public FrameworkFixture {};

// OnGameStart reaches the systems of both states before any state is entered. Each launch state is
// then entered in turn, so Menu is left again before Game is initialised.
TEST_F(BootstrapTest, LaunchStatesEnterInOrderAndLeaveTheLastCurrent) {
    Bootstrap* bootstrap = nullptr;
    {
        engine::Scene::BuildScope build(scene);
        bootstrap = MakeFramework({GameStateID::Menu, GameStateID::Game});
        MakeSystem<SystemA>("A", MakeState("MenuState", GameStateID::Menu));
        MakeSystem<SystemB>("B", MakeState("GameState", GameStateID::Game));
        build.Commit();
    }
    // What a state-enter listener sees of the current state while each launch state is entered.
    Strings seen;
    // The subscriptions must be made before the first Frame(), because the launch states are
    // entered during it.
    BootstrapAccess::StateEnterEvent(*bootstrap).Subscribe([&](GameStateID id) {
        std::string current;
        try {
            current = std::to_string(static_cast<int>(bootstrap->GetCurrentGamestateID()));
        } catch (const std::logic_error&) {
            // Before any state has been entered there is no current id, and asking for it throws
            // instead of returning a default.
            current = "none";
        }
        seen.push_back(std::to_string(static_cast<int>(id)) + " while current " + current);
    });
    BootstrapAccess::StateExitEvent(*bootstrap).Subscribe([&](GameStateID id) {
        Trace().push_back("exit event " + std::to_string(static_cast<int>(id)));
    });

    Frame();

    EXPECT_EQ(Trace(), (Strings{"A.OnGameStart", "B.OnGameStart", "A.OnInit", "A.OnStateEnter",
                                "exit event 1", "A.OnStateExit", "B.OnInit", "B.OnStateEnter"}));
    // The enter event is raised while the old state is still the current one: Menu (1) sees none,
    // Game (2) sees 1. A listener has to use the id it is given, not the current one.
    EXPECT_EQ(seen, (Strings{"1 while current none", "2 while current 1"}));
    EXPECT_EQ(bootstrap->GetCurrentGamestateID(), GameStateID::Game);
    EXPECT_EQ(bootstrap->GetLastGamestateID(), GameStateID::Menu);
    EXPECT_TRUE(loop.Errors().empty());
}

TEST_F(BootstrapTest, InjectionComesBeforeGameStartAndTheRecordsAreShared) {
    SystemA* a = nullptr;
    SystemB* b = nullptr;
    Bootstrap* bootstrap = nullptr;
    {
        engine::Scene::BuildScope build(scene);
        bootstrap = MakeFramework({GameStateID::Game});
        engine::GameObject* state = MakeState("GameState", GameStateID::Game);
        a = MakeSystem<SystemA>("A", state);
        b = MakeSystem<SystemB>("B", state);
        build.Commit();
    }
    Frame();
    // The flag was recorded by the system inside OnGameStart; looking at the injected fields only
    // after the frame could not show the order.
    EXPECT_TRUE(a->injectedAtGameStart);
    // Pointers are compared, not contents: both systems must hold the same record that the
    // bootstrap holds, so that a change made by one is seen by the other.
    EXPECT_EQ(a->Player(), bootstrap->PlayerData());
    EXPECT_EQ(b->Player(), bootstrap->PlayerData());
    EXPECT_EQ(a->Game(), bootstrap->GameData());
    EXPECT_EQ(a->Config(), &config);
    EXPECT_EQ(bootstrap->GetSystem<SystemB>(), b);
    EXPECT_THROW(bootstrap->GetSystem<SystemC>(), std::out_of_range);
    // Only the exact class finds a system.
    EXPECT_THROW(bootstrap->GetSystem<TraceSystem>(), std::out_of_range);
    // Configuration, GameData, PlayerData, in that order.
    const auto& items = BootstrapAccess::ItemsToInject(*bootstrap);
    // Stops the test here if the count is wrong, since the lines below index the list.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0], &config);
    EXPECT_EQ(items[1], bootstrap->GameData());
    EXPECT_EQ(items[2], bootstrap->PlayerData());
}

// Changing to the state that is already current is not skipped. OnInit belongs to the first entry
// only, and the last id becomes equal to the current one.
TEST_F(BootstrapTest, ReenteringTheCurrentStateRunsExitAndEnterButNotInit) {
    Bootstrap* bootstrap = nullptr;
    {
        engine::Scene::BuildScope build(scene);
        bootstrap = MakeFramework({GameStateID::Game});
        MakeSystem<SystemA>("A", MakeState("GameState", GameStateID::Game));
        build.Commit();
    }
    Frame();
    Trace().clear();
    bootstrap->ChangeGameState(GameStateID::Game);
    EXPECT_EQ(Trace(), (Strings{"A.OnStateExit", "A.OnStateEnter"}));
    EXPECT_EQ(bootstrap->GetLastGamestateID(), GameStateID::Game);
}

TEST_F(BootstrapTest, PerFrameCallbacksReachTheCurrentStateOnceTheDeferredListsAreBuilt) {
    {
        engine::Scene::BuildScope build(scene);
        MakeFramework({GameStateID::Game});
        MakeSystem<SystemA>("A", MakeState("GameState", GameStateID::Game));
        // B belongs to a state that is never entered, so any "B." entry in the second frame would
        // show up in the exact comparison below.
        MakeSystem<SystemB>("B", MakeState("MenuState", GameStateID::Menu));
        build.Commit();
    }
    // Start-up runs in the first frame, after that frame's fixed steps; its per-frame lists are filled at the
    // queue step, so the first frame's Update and LateUpdate reach nobody.
    Frame(0.02);
    EXPECT_TRUE(TraceOf(".OnUpdate").empty());
    EXPECT_TRUE(TraceOf(".OnLateUpdate").empty());
    Trace().clear();
    Frame(0.02);
    EXPECT_EQ(Trace(), (Strings{"A.OnFixedUpdate", "A.OnUpdate", "A.OnLateUpdate"}));
    EXPECT_TRUE(TraceOf(".OnCustomTick").empty());
}

// The object is switched off before the scene is committed, so the start-up never sees the system
// as active.
TEST_F(BootstrapTest, AnInactiveSystemIsNeitherRegisteredNorInjectedNorCalled) {
    Bootstrap* bootstrap = nullptr;
    SystemB* hidden = nullptr;
    {
        engine::Scene::BuildScope build(scene);
        bootstrap = MakeFramework({GameStateID::Game});
        engine::GameObject* state = MakeState("GameState", GameStateID::Game);
        MakeSystem<SystemA>("A", state);
        hidden = MakeSystem<SystemB>("B", state);
        hidden->gameObject()->SetActive(false);
        build.Commit();
    }
    Frame();
    // The second frame matters: per-frame callbacks do not reach anyone in the first, so one frame
    // could not show that B is left out of them.
    Frame();
    EXPECT_THROW(bootstrap->GetSystem<SystemB>(), std::out_of_range);
    EXPECT_EQ(hidden->Player(), nullptr);
    for (const std::string& entry : Trace()) {
        // rfind with position 0 matches only at the start of the entry, so this is a prefix test:
        // it gives 0 for "B.OnInit" and npos for "A.OnInit".
        EXPECT_EQ(entry.rfind("B.", 0), std::string::npos) << entry;
    }
}

// Sorting gives -3, 5, 5, 5, 2000. The three equal orders must keep the sequence in which they
// were created, which needs a stable sort, and the inactive installer, whose 0 would come second,
// does not run.
TEST_F(BootstrapTest, InstallersRunByOrderAndEqualOrdersKeepSceneOrder) {
    {
        engine::Scene::BuildScope build(scene);
        MakeFramework({});
        const std::vector<std::pair<const char*, int>> installers = {
            {"late", 2000}, {"first5", 5}, {"early", -3}, {"second5", 5}, {"third5", 5}, {"inactive", 0}};
        for (const auto& [name, order] : installers) {
            auto* installer = Make(name)->AddComponent<OrderedInstaller>();
            installer->order = order;
        }
        scene.Find("inactive")->SetActive(false);
        build.Commit();
    }
    Frame();
    EXPECT_EQ(TraceOf(".Process"), (Strings{"early.Process", "first5.Process", "second5.Process",
                                            "third5.Process", "late.Process"}));
}

TEST_F(BootstrapTest, SaveGameAndGameRestartRaiseTheirEventsInOrder) {
    Bootstrap* bootstrap = nullptr;
    {
        engine::Scene::BuildScope build(scene);
        bootstrap = MakeFramework({GameStateID::Game});
        MakeSystem<SystemA>("A", MakeState("GameState", GameStateID::Game));
        build.Commit();
    }
    Frame();
    // Subscribed after the start-up, and the trace is cleared next, so the only entry can come
    // from the SaveGame call below.
    BootstrapAccess::SaveEvent(*bootstrap).Subscribe([] { Trace().push_back("save"); });
    Trace().clear();
    bootstrap->SaveGame();
    EXPECT_EQ(Trace(), (Strings{"save"}));
    // Saving does more than raise the event: it also leaves an entry in the store.
    EXPECT_TRUE(store.HasKey("saveKey"));
}

// The newer instance replaces the older one and the older object is removed from the scene. The
// opposite rule holds for KeptSingleton below.
TEST_F(BootstrapTest, TheSingletonCreatedLastStays) {
    Make("first")->AddComponent<TestSingleton>();
    TestSingleton* second = Make("second")->AddComponent<TestSingleton>();
    EXPECT_EQ(TestSingleton::Instance(), second);
    EXPECT_EQ(second->warned, (Strings{"first"}));
    EXPECT_EQ(scene.Find("first"), nullptr);

    // A destroyed instance is no instance.
    scene.DestroyImmediate(second->gameObject());
    EXPECT_EQ(TestSingleton::Instance(), nullptr);
}

// The same rule when both objects are built within one scope, where neither is in use before the
// other exists.
TEST_F(BootstrapTest, OfTwoBootstrapsInOneSceneFileTheLaterOneStays) {
    Bootstrap* kept = nullptr;
    {
        engine::Scene::BuildScope build(scene);
        Make("old")->AddComponent<Bootstrap>();
        kept = Make("new")->AddComponent<Bootstrap>();
        build.Commit();
    }
    EXPECT_EQ(Bootstrap::Instance(), kept);
    EXPECT_EQ(scene.Find("old"), nullptr);
}

// The singleton kind that outlives a scene. Here the first instance wins, so a later copy of the
// object does not replace the one already running.
class KeptSingleton final : public Vantor::DontDestroySingleton<KeptSingleton> {
    ENGINE_OBJECT(KeptSingleton, Vantor::DontDestroySingleton<KeptSingleton>)
};
ENGINE_REGISTER(KeptSingleton)

TEST_F(BootstrapTest, ASceneSurvivingSingletonKeepsTheFirstInstance) {
    KeptSingleton* first = nullptr;
    {
        engine::Scene::BuildScope build(scene);
        engine::GameObject* parent = Make("Parent");
        // Placed under a parent on purpose: the kept object must end up at the root, as a
        // persistent object cannot stay inside a hierarchy that goes away with its scene.
        first = Make("First", parent)->AddComponent<KeptSingleton>();
        Make("Second")->AddComponent<KeptSingleton>();
        build.Commit();
    }
    EXPECT_EQ(KeptSingleton::Instance(), first);
    EXPECT_EQ(scene.Find("Second"), nullptr);
    EXPECT_EQ(first->gameObject()->Parent(), nullptr);
    EXPECT_TRUE(first->gameObject()->IsPersistent());
}

// Configuration faults stop the start-up where they are found; nothing after them runs.
struct FaultCase {
    // Serves three purposes: it selects the fault in Build, names the generated test, and tells
    // the reader what is wrong. Its text must match the comparison in Build exactly.
    const char* name;
    const char* message;  // part of the reported error
    // Callbacks that run before the fault is found; empty when the start-up stops before it calls
    // any system.
    Strings expectedTrace;
};

class BootstrapFaultTest : public FrameworkFixture, public ::testing::WithParamInterface<FaultCase> {
  protected:
    // Builds one working scene, Game with a single SystemA, and spoils it in the one way the name
    // asks for. A name that matches nothing leaves the scene intact, and the test then fails
    // because no error is reported.
    void Build(const std::string& fault) {
        engine::Scene::BuildScope build(scene);
        std::vector<GameStateID> launch = {GameStateID::Game};
        if (fault == "unknown launch id") {
            // Shop has no state object in the scene, and nothing notices until the change to it is
            // attempted.
            launch = {GameStateID::Game, GameStateID::Shop};
        }
        // The second argument is false only for the fault that leaves out the player data.
        MakeFramework(launch, fault != "no player data");
        engine::GameObject* state = MakeState("GameState", GameStateID::Game);
        MakeSystem<SystemA>("A", state);
        if (fault == "two systems of one class") {
            MakeSystem<SystemA>("A2", state);
        }
        if (fault == "two states with one id") {
            MakeState("Again", GameStateID::Game);
        }
        if (fault == "unknown additional state") {
            auto* component = state->GetComponent<Vantor::GameStateComponent>();
            component->useAdditionalStates = true;
            // Pause is not registered either, but this is found before any system is called,
            // unlike an unknown launch id.
            component->additionalStatesInTheEnd = {GameStateID::Pause};
        }
        build.Commit();
    }
};

TEST_P(BootstrapFaultTest, StopsTheStartUp) {
    const FaultCase& c = GetParam();
    Build(c.name);
    Frame();
    // A second frame shows that the fault is reported once and that the halted framework does not
    // start calling systems later.
    Frame();
    ASSERT_EQ(loop.Errors().size(), 1u);
    EXPECT_NE(loop.Errors()[0].find(c.message), std::string::npos) << loop.Errors()[0];
    EXPECT_EQ(Trace(), c.expectedTrace);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BootstrapFaultTest,
    ::testing::Values(FaultCase{"two systems of one class", "two active game systems of class 'SystemA'", {}},
                      FaultCase{"two states with one id", "two game states with the id 'Game'", {}},
                      FaultCase{"unknown additional state", "lists the additional state 'Pause'", {}},
                      FaultCase{"no player data", "needs an active PlayerDataInstaller", {}},
                      // Game is entered; the change to Shop has left Game when the lookup fails, and nothing
                      // runs afterwards (no forwarding of frames).
                      FaultCase{"unknown launch id",
                                "no state is registered under the key 'Shop'",
                                {"A.OnGameStart", "A.OnInit", "A.OnStateEnter", "A.OnStateExit"}}),
    [](const auto& info) {
        // GoogleTest does not accept spaces in the names of parameterised tests, so "two states
        // with one id" becomes "two_states_with_one_id". The results must stay unique.
        std::string name = info.param.name;
        for (char& ch : name) {
            if (ch == ' ') {
                ch = '_';
            }
        }
        return name;
    });

// Three systems run in the order A, F, B, with the failing one in the middle, so the trace shows
// both what ran before the failure and what was skipped after it.
TEST_F(BootstrapTest, AThrowingSystemIsReportedByItsOwnClassAndPathAndEndsOnlyThatPass) {
    FailingSystem* failing = nullptr;
    {
        engine::Scene::BuildScope build(scene);
        MakeFramework({GameStateID::Game});
        engine::GameObject* state = MakeState("GameState", GameStateID::Game);
        MakeSystem<SystemA>("A", state);
        failing = MakeSystem<FailingSystem>("F", state);
        MakeSystem<SystemB>("B", state);
        build.Commit();
    }
    Frame();  // start-up; the per-frame lists are built at its queue step
    // Switched on only after the start-up, so that the first frame passes without errors and the
    // two frames below give one error each.
    failing->failUpdate = true;
    Trace().clear();
    Frame();
    Frame();

    ASSERT_EQ(loop.Errors().size(), 2u) << "the game goes on: the next frame fails again";
    // The report names the system that threw and its path first, and the bootstrap that called it
    // only as context. Without this, each failure in a system would look like one in Bootstrap.
    EXPECT_EQ(
        loop.Errors()[0],
        "OnUpdate of FailingSystem on /GameState/F failed: update broke (called from Update of Bootstrap "
        "on /Game)");
    // The systems after it in that pass are skipped; the late pass still runs.
    EXPECT_EQ(TraceOf(".OnUpdate"), (Strings{"A.OnUpdate", "F.OnUpdate", "A.OnUpdate", "F.OnUpdate"}));
    // Three systems in each of two frames: a failed update pass does not take the late pass with
    // it, not even for the failing system.
    EXPECT_EQ(TraceOf(".OnLateUpdate").size(), 6u);
}

// Unlike a failure in OnUpdate, one during the start-up is final: the second frame neither tries
// again nor adds an error.
TEST_F(BootstrapTest, AThrowingOnInitStopsStartUpAndIsReportedByTheSystem) {
    Vantor::Bootstrap* bootstrap = nullptr;
    {
        engine::Scene::BuildScope build(scene);
        bootstrap = MakeFramework({GameStateID::Menu, GameStateID::Game});
        MakeSystem<FailingSystem>("F", MakeState("MenuState", GameStateID::Menu))->failInit = true;
        MakeSystem<SystemB>("B", MakeState("GameState", GameStateID::Game));
        build.Commit();
    }
    Frame();
    Frame();
    ASSERT_EQ(loop.Errors().size(), 1u);
    EXPECT_EQ(loop.Errors()[0],
              "OnInit of FailingSystem on /MenuState/F failed: init broke (called from Start of Bootstrap on "
              "/Game)");
    EXPECT_TRUE(TraceOf("B.OnInit").empty()) << "the later launch state is not entered";
    // Menu does not become the current state when its entry fails half-way, so there is still no
    // current id to return.
    EXPECT_THROW(bootstrap->GetCurrentGamestateID(), std::logic_error);
}

}  // namespace
}  // namespace framework_test
