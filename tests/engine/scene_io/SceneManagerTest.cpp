// Scene loads by build index or path, carried out at the end of the frame.
#include <gtest/gtest.h>

#include <algorithm>

#include "ContentTest.h"
#include "engine/core/BuildError.h"

namespace scene_io_test {
namespace {

using engine::SceneManager;

// Each test starts with scenes/basic loaded and an empty hook log, so every log entry a test
// checks was caused by the test itself.
class SceneLoadRequest : public ContentTest {
  protected:
    void SetUp() override {
        ContentTest::SetUp();
        // This load does not wait for ProcessPendingLoad, so the old scene is in place before the
        // test body makes its own request.
        SceneManager::LoadSceneNow(scene(), "scenes/basic");
        // The log outlives a single test, and loading scenes/basic wakes probes that write to it.
        // Without this, the checks for an empty log would fail.
        HookLog().clear();
    }
};

TEST_F(SceneLoadRequest, ABuildIndexLoadHappensAtTheEndOfTheFrameAfterTheOldSceneIsDestroyed) {
    EXPECT_EQ(SceneManager::ActiveBuildIndex(), 0);
    EXPECT_EQ(SceneManager::BuildList(), (std::vector<std::string>{"scenes/basic", "scenes/second"}));
    engine::GameObject* keeper = scene().CreateGameObject("Keeper");
    // The probe makes Keeper's fate visible: if the load destroyed it, the log would hold
    // "OnDestroy /Keeper", which is counted as zero below.
    keeper->AddComponent<AwakeProbe>();
    keeper->DontDestroyOnLoad();
    HookLog().clear();

    SceneManager::LoadScene(1);
    EXPECT_TRUE(SceneManager::HasPendingLoad());
    EXPECT_EQ(RootNames().front(), "World");  // only a request so far
    EXPECT_TRUE(HookLog().empty());

    ASSERT_TRUE(SceneManager::ProcessPendingLoad(scene()));
    EXPECT_FALSE(SceneManager::HasPendingLoad());
    // Keeper survives the load and stays ahead of the root that the new scene adds.
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Keeper", "Second"}));
    EXPECT_EQ(SceneManager::ActiveBuildIndex(), 1);
    EXPECT_EQ(SceneManager::ActiveScenePath(), "scenes/second");
    // Every awoken probe of the old scene was told, in hierarchy order, before the new scene woke.
    ASSERT_FALSE(HookLog().empty());
    EXPECT_EQ(HookLog().front(), "OnDestroy /World/Shown");
    EXPECT_EQ(HookLog().back(), "Awake /Second");
    // Exactly one, so a second OnDestroy for the same component fails the test as surely as a
    // missing one.
    EXPECT_EQ(std::count(HookLog().begin(), HookLog().end(), "OnDestroy /CellA/Collider"), 1);
    EXPECT_EQ(std::count(HookLog().begin(), HookLog().end(), "OnDestroy /World/Hidden/Deep"),
              0);  // never woke
    EXPECT_EQ(std::count(HookLog().begin(), HookLog().end(), "OnDestroy /Keeper"), 0);

    EXPECT_FALSE(SceneManager::ProcessPendingLoad(scene()));  // nothing requested
}

TEST_F(SceneLoadRequest, TheNewestRequestWinsAndLoadsByPathFindTheirBuildIndex) {
    // There is one pending slot, not a queue: the second request replaces this one, and a single
    // ProcessPendingLoad brings in only Second.
    SceneManager::LoadScene(0);
    SceneManager::LoadScene("scenes/second");
    SceneManager::ProcessPendingLoad(scene());
    EXPECT_EQ(RootNames(), std::vector<std::string>{"Second"});
    // The request gave a path, so the 1 comes from the position of scenes/second in the build
    // list.
    EXPECT_EQ(SceneManager::ActiveBuildIndex(), 1);
}

TEST_F(SceneLoadRequest, ABadBuildIndexNamesTheIndexAndTheListSize) {
    // With two scenes the valid indices are 0 and 1, so 2 is the first one past the end and -1 the
    // first one below the start.
    for (int index : {2, -1}) {
        const engine::ContentError error = ExpectContentError([&] { SceneManager::LoadScene(index); });
        EXPECT_TRUE(Mentions(error.what(), "build.json"));
        EXPECT_TRUE(Mentions(error.Detail(), "build index " + std::to_string(index) + " is out of range"));
        EXPECT_TRUE(Mentions(error.Detail(), "the build list has 2 scenes"));
    }
    // LoadScene checks the index itself and throws before recording a request, so the next end of
    // frame has nothing to carry out.
    EXPECT_FALSE(SceneManager::HasPendingLoad());
    EXPECT_THROW(SceneManager::LoadScene("../scenes/basic"), engine::ContentError);
}

TEST_F(SceneLoadRequest, AnUnreadableSceneLeavesTheOldOneRunningAndABrokenOneLeavesOnlyKeptObjects) {
    // The request is accepted; the syntax error surfaces only when ProcessPendingLoad reads the
    // file. That happens before anything is destroyed, so World is still there and no hook has
    // run.
    SceneManager::LoadScene("scenes/syntax");
    EXPECT_THROW(SceneManager::ProcessPendingLoad(scene()), engine::ContentError);
    // A failed load uses up its request, so it is not tried again on the next frame.
    EXPECT_FALSE(SceneManager::HasPendingLoad());
    EXPECT_EQ(RootNames().front(), "World");
    EXPECT_TRUE(HookLog().empty());
    EXPECT_EQ(SceneManager::ActiveBuildIndex(), 0);

    // A file that parses but does not build: the old scene is gone by then; nothing of the new one stays.
    engine::GameObject* keeper = scene().CreateGameObject("Keeper");
    keeper->DontDestroyOnLoad();
    SceneManager::LoadScene("scenes/bad_build");
    const engine::ContentError error = ExpectContentError([&] { SceneManager::ProcessPendingLoad(scene()); });
    // Positions count from zero: the type of the first component of the second object.
    EXPECT_EQ(error.Location(), "objects[1].components[0].type");
    EXPECT_EQ(RootNames(), std::vector<std::string>{"Keeper"});
    // -1 and an empty path mean that no scene is active, since the old one was destroyed before
    // the build failed.
    EXPECT_EQ(SceneManager::ActiveBuildIndex(), -1);
    EXPECT_TRUE(SceneManager::ActiveScenePath().empty());
    EXPECT_EQ(std::count(HookLog().begin(), HookLog().end(), "Awake /Half"), 0);
}

TEST_F(SceneLoadRequest, AnAwakeThatThrowsLeavesOnlyKeptObjectsAndNamesTheSceneObjectAndClass) {
    engine::GameObject* keeper = scene().CreateGameObject("Keeper");
    keeper->DontDestroyOnLoad();
    HookLog().clear();
    SceneManager::LoadScene("scenes/awake_throws");
    std::string message;
    // A try block rather than EXPECT_THROW, because the object path and class name are read from
    // the caught BuildError.
    try {
        SceneManager::ProcessPendingLoad(scene());
        ADD_FAILURE() << "the load did not fail";
    } catch (const engine::BuildError& e) {
        message = e.what();
        EXPECT_EQ(e.ObjectPath(), "/b");
        EXPECT_EQ(e.ClassName(), "FailingAwake");
    }
    EXPECT_TRUE(Mentions(message, "scene \"scenes/awake_throws\" did not load"));
    EXPECT_TRUE(Mentions(message, "Awake of FailingAwake on /b failed: the board is missing"));
    // The old scene went first; of the new one, what woke was told it is destroyed, and the rest never woke.
    EXPECT_EQ(RootNames(), std::vector<std::string>{"Keeper"});
    // Must be an ASSERT: with fewer than three entries, end() - 3 below would point before the
    // start of the log.
    ASSERT_GE(HookLog().size(), 3u);
    // /b appears because FailingAwake logs before it throws. It has no logging OnDestroy, so this
    // list shows only that /a was told.
    EXPECT_EQ(std::vector<std::string>(HookLog().end() - 3, HookLog().end()),
              (std::vector<std::string>{"Awake /a", "Awake /b", "OnDestroy /a"}));
    EXPECT_EQ(std::count(HookLog().begin(), HookLog().end(), "Awake /c"), 0);
    EXPECT_EQ(SceneManager::ActiveBuildIndex(), -1);
    EXPECT_TRUE(SceneManager::ActiveScenePath().empty());
    // Taking the queue shows what would start next. An empty queue passes too; only a component on
    // an object other than Keeper fails.
    for (engine::Component* c : scene().TakePendingStarts()) {
        EXPECT_EQ(c->gameObject()->Name(), "Keeper") << "nothing of the failed scene starts";
    }
}

}  // namespace
}  // namespace scene_io_test
