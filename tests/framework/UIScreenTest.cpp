/*
 * Checks how UI screens follow the game state: which are open after start-up, how they close and
 * reopen on a change, and how UIManager registers them by class. Build assembles a framework with
 * three states and four screens, and a frame then starts it before the tests switch states. The
 * registry is reached through static functions, so its contents are tied to the manager's life and
 * not to a pointer held by the test.
 */
#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "TestSystems.h"
#include "framework/BootstrapAccess.h"
#include "framework/UIManager.h"

namespace framework_test {
namespace {

using Vantor::GameStateID;
using Vantor::UIManager;
using Vantor::UIScreen;

class UIScreenTest : public FrameworkFixture {
  protected:
    template <class T>
    T* MakeScreen(const char* name, std::vector<GameStateID> states, bool openWithState = true) {
        engine::GameObject* go = Make(name, canvas);
        // The child is the panel that gets switched on and off. A screen without one ends up with
        // a null panel pointer, as the last test shows.
        Make(std::string(name) + "Panel", go);
        auto* screen = go->AddComponent<T>();
        screen->shouldOpenWithState = openWithState;
        screen->statesToOpenWith = std::move(states);
        return screen;
    }
    // Looks at the panel's own flag, so the screen must have a panel.
    static bool IsOpen(const UIScreen* screen) { return screen->screen->ActiveSelf(); }

    // Everything is created inside one build scope, so fields such as statesToOpenWith are filled
    // in before Commit. The launch list gives the states to enter at start-up, in order.
    void Build(std::vector<GameStateID> launch) {
        engine::Scene::BuildScope build(scene);
        bootstrap = MakeFramework(std::move(launch));
        MakeState("MenuState", GameStateID::Menu);
        engine::GameObject* game = MakeState("GameState", GameStateID::Game);
        user = MakeSystem<ScreenUserSystem>("User", game);
        MakeState("ResultState", GameStateID::Result);
        canvas = Make("Canvas");
        canvas->AddComponent<UIManager>();
        menu = MakeScreen<MenuScreen>("Menu", {GameStateID::Menu});
        result = MakeScreen<ResultScreen>("Result", {GameStateID::Game, GameStateID::Result});
        plain = MakeScreen<UIScreen>("Plain", {GameStateID::Menu});
        never = MakeScreen<UIScreen>("Never", {GameStateID::Menu}, false);
        badge = Make("Badge");
        // The same object is in both lists, so badge is always the opposite of result: hidden
        // while it is open, shown once it closes.
        result->elementsToHideOnOpen = {badge};
        result->elementsToShowOnHide = {badge};
        build.Commit();
    }

    // Filled in by Build and null until then.
    Vantor::Bootstrap* bootstrap = nullptr;
    ScreenUserSystem* user = nullptr;
    engine::GameObject* canvas = nullptr;
    engine::GameObject* badge = nullptr;
    MenuScreen* menu = nullptr;
    ResultScreen* result = nullptr;
    UIScreen* plain = nullptr;
    UIScreen* never = nullptr;
};

TEST_F(UIScreenTest, AfterStartUpOnlyTheScreensOfTheLastLaunchStateAreOpen) {
    Build({GameStateID::Menu, GameStateID::Game});
    Frame();
    // Menu was launched first and left again for Game, so the screens listed only for Menu are
    // closed by now.
    EXPECT_FALSE(IsOpen(menu));
    EXPECT_FALSE(IsOpen(plain));
    EXPECT_FALSE(IsOpen(never));
    EXPECT_TRUE(IsOpen(result));
    EXPECT_FALSE(badge->ActiveSelf());
}

TEST_F(UIScreenTest, ScreensCloseOnEveryExitAndOpenWithTheirStates) {
    Build({GameStateID::Menu});
    Frame();
    EXPECT_TRUE(IsOpen(menu));
    EXPECT_TRUE(IsOpen(plain));
    EXPECT_FALSE(IsOpen(never));

    // Opened by hand, a screen that does not open with states still closes on the next exit.
    never->Open();
    bootstrap->ChangeGameState(GameStateID::Game);
    EXPECT_FALSE(IsOpen(never));
    EXPECT_FALSE(IsOpen(menu));
    EXPECT_TRUE(IsOpen(result));

    // Listed for both states: closed on leaving Game, opened again on entering Result.
    std::vector<bool> openWhileExiting;
    // The final state alone could not tell a screen that closed and reopened from one that stayed
    // open, so its flag is sampled during the exit. The single false expected below also shows
    // that the event fired once for the change.
    Vantor::BootstrapAccess::StateExitEvent(*bootstrap).Subscribe([&](GameStateID) {
        openWhileExiting.push_back(IsOpen(result));
    });
    bootstrap->ChangeGameState(GameStateID::Result);
    EXPECT_EQ(openWhileExiting, std::vector<bool>{false});
    EXPECT_TRUE(IsOpen(result));
    EXPECT_FALSE(badge->ActiveSelf());
    bootstrap->ChangeGameState(GameStateID::Menu);
    EXPECT_FALSE(IsOpen(result));
    EXPECT_TRUE(badge->ActiveSelf());
}

TEST_F(UIScreenTest, DerivedScreensAreRegisteredByClassAndInjectedPlainOnesAreNot) {
    Build({GameStateID::Game});
    Frame();
    EXPECT_EQ(UIManager::uiScreens().size(), 4u);
    // Only MenuScreen and ResultScreen get an entry by class. Plain and Never are both bare
    // UIScreen objects, so they count among the four but cannot be looked up by type.
    EXPECT_EQ(UIManager::uiScreensByType().size(), 2u);
    EXPECT_EQ(UIManager::GetUIScreen<ResultScreen>(), result);
    EXPECT_THROW(UIManager::GetUIScreen<UIScreen>(), std::out_of_range);
    EXPECT_EQ(result->subscribed, 1);
    EXPECT_EQ(user->Screen(), result);

    UIManager::CloseScreen<ResultScreen>();
    EXPECT_FALSE(IsOpen(result));
    UIManager::OpenScreen<ResultScreen>();
    EXPECT_TRUE(IsOpen(result));
    UIManager::OpenScreen<UIScreen>();  // plain screens are not found: nothing happens
    EXPECT_FALSE(IsOpen(plain));

    // Screens come first among the items to inject.
    const auto& items = Vantor::BootstrapAccess::ItemsToInject(*bootstrap);
    // Stops the test before items[0] and items[1] are read from a list that is too short.
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[0], menu);
    EXPECT_EQ(items[1], result);
}

TEST_F(UIScreenTest, TheRegistryGoesWithItsManager) {
    Build({GameStateID::Game});
    Frame();
    // The screens are children of the canvas and go with it, so menu and result must not be used
    // after this line.
    scene.DestroyImmediate(canvas);
    EXPECT_TRUE(UIManager::uiScreens().empty());
    EXPECT_THROW(UIManager::GetUIScreen<ResultScreen>(), std::out_of_range);
}

TEST_F(UIScreenTest, TwoScreensOfOneDerivedClassStopTheManager) {
    Build({GameStateID::Game});
    {
        // Added before the first frame, so the manager meets both ResultScreen objects when it
        // starts. The error appears in that frame and not at Commit.
        engine::Scene::BuildScope build(scene);
        MakeScreen<ResultScreen>("Result2", {});
        build.Commit();
    }
    Frame();
    ASSERT_FALSE(loop.Errors().empty());
    EXPECT_NE(loop.Errors()[0].find("two active screens of class 'ResultScreen'"), std::string::npos);
    // The failure leaves no partial registry: MenuScreen, which has no duplicate, is missing too,
    // and the system that wanted a ResultScreen keeps a null pointer.
    EXPECT_TRUE(UIManager::uiScreensByType().empty());
    EXPECT_EQ(user->Screen(), nullptr);
}

TEST_F(UIScreenTest, AScreenWithoutAChildIsReportedAndHasNoPanel) {
    UIScreen* screen = nullptr;
    {
        engine::Scene::BuildScope build(scene);
        // No child is made here, and neither a manager nor a frame is needed: the error is already
        // logged once Commit has run.
        screen = Make("Lonely")->AddComponent<UIScreen>();
        build.Commit();
    }
    EXPECT_EQ(screen->screen, nullptr);
    EXPECT_EQ(Logged(engine::LogLevel::Error).size(), 1u);
    // There is nothing to assert afterwards; the point is that both calls return normally with a
    // null panel.
    screen->Open();
    screen->Close();
}

}  // namespace
}  // namespace framework_test
