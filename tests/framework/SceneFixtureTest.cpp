/*
 * Loads a complete scene from JSON and steps it frame by frame to check start-up, a game restart
 * and a plain reload. Tests load, run frames, then read the running game through
 * Bootstrap::Instance(), fetching it again after a reload because the reload replaces the object.
 * Progress survives a reload only through SaveGame, which the tutorial system calls on each
 * signal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "TestSystems.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Screen.h"
#include "engine/scene_io/Assets.h"
#include "engine/scene_io/SceneManager.h"
#include "engine/signals/Signals.h"
#include "framework/Bootstrap.h"
#include "framework/UIManager.h"
#include "model/GameSignals.h"

namespace framework_test {
namespace {

using Vantor::Bootstrap;
using Vantor::GameStateID;

// The game scene of tests/fixtures/framework, loaded from its JSON file and run headless.
class SceneFixtureTest : public FrameworkFixture {
  protected:
    SceneFixtureTest() {
        engine::Assets::UnloadAll();
        engine::Assets::SetContentRoot(std::string(HEXHOLD_FIXTURES_DIR) + "/framework");
    }
    // The scene is emptied and collected before the assets go, so no scene object outlives an
    // asset it may point to. The content root is shared by the whole process and has to be put
    // back for later tests.
    ~SceneFixtureTest() override {
        scene.Clear(true);
        scene.CollectGarbage();
        engine::Assets::UnloadAll();
        engine::Assets::SetContentRoot("content");
    }
    void Load() { engine::SceneManager::LoadSceneNow(scene, "scenes/framework_game"); }
    static TutorStepSystem* Tutor() { return Bootstrap::Instance()->GetSystem<TutorStepSystem>(); }
};

TEST_F(SceneFixtureTest, StartsHeadlessAndRunsFrames) {
    engine::Screen::SetSize(1080, 2340);
    Load();
    Frame();
    Frame();
    Frame();
    // The message is evaluated only when the check fails, so Errors()[0] is never read from an
    // empty list.
    ASSERT_TRUE(loop.Errors().empty()) << loop.Errors()[0];
    Bootstrap* bootstrap = Bootstrap::Instance();
    ASSERT_NE(bootstrap, nullptr);
    EXPECT_EQ(bootstrap->GetCurrentGamestateID(), GameStateID::Game);
    EXPECT_EQ(bootstrap->GetLastGamestateID(), GameStateID::Menu);
    // Three frames have run but the count is 2: one of them passes without an update of this
    // system.
    EXPECT_EQ(Tutor()->updates, 2);
    EXPECT_EQ(Tutor()->Player(), bootstrap->PlayerData());
    EXPECT_TRUE(Vantor::UIManager::GetUIScreen<ResultScreen>()->screen->ActiveSelf());
    EXPECT_NEAR(engine::Camera::Main()->fieldOfView, 70.26f, 0.01f);
    EXPECT_EQ(TraceOf(".OnInit"), (std::vector<std::string>{"MenuTrace.OnInit", "GameTrace.OnInit"}));
}

TEST_F(SceneFixtureTest, GameRestartBuildsANewBootstrapAndReadsTheSavedRecordAgain) {
    Load();
    Frame();
    // Ids are copied instead of pointers: the old objects do not survive the restart, and a new
    // one could get the same address.
    const std::uint64_t firstBootstrap = Bootstrap::Instance()->InstanceId();
    const std::uint64_t firstGameData = Bootstrap::Instance()->GameData()->InstanceId();
    Bootstrap::Instance()->GameData()->gemCount = 5;
    // The dispatch reaches TutorStepSystem::NextStep, which moves tutorState on and saves, so this
    // state is what the restart must read back.
    engine::Signals::Get<TutorSignal>().Dispatch();
    EXPECT_EQ(Tutor()->Player()->tutorState, ETutorState::waitingAttackChance);

    Trace().clear();
    Bootstrap::Instance()->GameRestart(0);
    EXPECT_EQ(TraceOf(".OnGameEnd"),
              (std::vector<std::string>{"MenuTrace.OnGameEnd", "GameTrace.OnGameEnd"}));
    Frame();  // the load happens at the end of this frame
    Frame();  // the new scene starts
    ASSERT_TRUE(loop.Errors().empty()) << loop.Errors()[0];
    ASSERT_NE(Bootstrap::Instance(), nullptr);
    EXPECT_NE(Bootstrap::Instance()->InstanceId(), firstBootstrap);
    EXPECT_NE(Bootstrap::Instance()->GameData()->InstanceId(), firstGameData);
    // The 5 set above is not carried over, although SaveGame ran after it was set; the new
    // GameData has 60 again.
    EXPECT_EQ(Bootstrap::Instance()->GameData()->gemCount, 60);
    EXPECT_EQ(Bootstrap::Instance()->PlayerData()->tutorState, ETutorState::waitingAttackChance);

    // The old system's listener went with it: one dispatch is one step.
    EXPECT_EQ(engine::Signals::Get<TutorSignal>().ListenerCount(), 1u);
    engine::Signals::Get<TutorSignal>().Dispatch();
    EXPECT_EQ(Tutor()->Player()->tutorState, ETutorState::attack);
}

TEST_F(SceneFixtureTest, AReloadWithoutASaveLosesTheUnsavedChanges) {
    Load();
    Frame();
    Bootstrap::Instance()->PlayerData()->money = 500.0f;
    // Unlike LoadSceneNow, this takes effect only when the frame ends, so a second frame is needed
    // to start the new scene.
    engine::SceneManager::LoadScene(0);
    Frame();
    Frame();
    ASSERT_TRUE(loop.Errors().empty()) << loop.Errors()[0];
    EXPECT_EQ(Bootstrap::Instance()->PlayerData()->money, 0.0f);
}

}  // namespace
}  // namespace framework_test
