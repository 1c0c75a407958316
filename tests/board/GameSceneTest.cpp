// The game's own scene with the shipped content: it starts headless, places a level and builds the board,
// and every level template of its list is a board the rules can play on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "BoardFixture.h"
#include "board/LevelComponent.h"
#include "board/NavMeshSystem.h"
#include "engine/core/LiveRefs.h"
#include "engine/scene_io/SceneManager.h"

namespace board_test {
namespace {

class GameSceneTest : public BoardTest {
  protected:
    // Loads the game scene again in the running program (cached content stays loaded) and starts it with
    // the template at `testLevel`.
    void StartLevel(int testLevel) {
        LoadScene("scenes/game");
        Loading().test = true;
        Loading().testLevel = testLevel;
        Frame();
    }
};

TEST_F(GameSceneTest, TheGameSceneIsFirstInTheBuildListAndRunsHeadless) {
    StartRuntime(1.0 / 60.0, GameContentRoot());
    ASSERT_FALSE(engine::SceneManager::BuildList().empty());
    EXPECT_EQ(engine::SceneManager::BuildList()[0], "scenes/game");
    GetRuntime().LoadBuildScene(0);
    Frame(120);
    ASSERT_TRUE(Errors().empty()) << Errors()[0];
    EXPECT_EQ(Boot().GetCurrentGamestateID(), Vantor::GameStateID::Game);
    ASSERT_NE(Game().level, nullptr);
    EXPECT_FALSE(Game().hexs.empty());
    EXPECT_EQ(Scene().Find("/Canvas/Top/LevelText")->GetComponent<engine::TextLabel>()->GetText(), "Level 1");
    // Nothing starts play yet: no production without gameStart.
    EXPECT_FALSE(Game().gameStart);
    EXPECT_TRUE(analytics->Names().size() >= 1 && analytics->Names().back() == "level_1_started");
}

TEST_F(GameSceneTest, EveryLevelTemplateIsAPlayableBoard) {
    StartRuntime(1.0 / 60.0, GameContentRoot());
    LoadScene("scenes/game");
    const std::size_t templates = Loading().levels.size();
    EXPECT_GE(templates, 11u) << "past the last template progress jumps to a position from 5 to 10";
    ASSERT_GE(templates, 1u);
    for (std::size_t t = 0; t < templates; ++t) {
        StartLevel(static_cast<int>(t));
        ASSERT_TRUE(Errors().empty()) << "template " << t << ": " << Errors()[0];
        ASSERT_EQ(Loading().testLevel, static_cast<std::int32_t>(t));
        ASSERT_NE(Game().level, nullptr) << "template " << t;
        const std::string where = "template " + std::to_string(t);
        int owned = 0;
        int visible = 0;
        for (HexComponent* hex : engine::Live(Game().hexs)) {
            const std::string cell = where + ", " + hex->gameObject()->Name();
            EXPECT_LE(hex->neighboringHexs.size(), 6u) << cell;
            for (HexComponent* n : engine::Live(hex->neighboringHexs)) {
                if (hex->hexType != EHexType::inactive) {
                    const auto& back = n->neighboringHexs;
                    EXPECT_NE(std::find(back.begin(), back.end(), hex), back.end())
                        << cell << ": neighbours go both ways";
                }
            }
            owned += hex->active ? 1 : 0;
            visible += hex->gameObject()->ActiveInHierarchy() ? 1 : 0;
        }
        EXPECT_GE(owned, 2) << where << ": the player and at least one opponent";
        const auto* nav = Boot().GetSystem<NavMeshSystem>()->nav;
        ASSERT_NE(nav->Mesh(), nullptr) << where;
        EXPECT_EQ(nav->Mesh()->PolygonCount(), static_cast<std::uint32_t>(visible)) << where;
    }
}

}  // namespace
}  // namespace board_test
