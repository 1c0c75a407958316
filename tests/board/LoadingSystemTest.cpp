// Level choice and placing, the labels, the analytics report and the authoring command.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "board/LevelComponent.h"
#include "board/LoadingSystem.h"
#include "board/NumberText.h"
#include "engine/scene_io/Assets.h"
#include "engine/scene_io/PrefabInstantiate.h"
#include "engine/services/Services.h"
#include "framework/PlayerDataInstaller.h"
#include "support/RefusingStore.h"

namespace board_test {
namespace {

// Tests that need a stored record write it before the runtime starts, then run frames and read
// what start-up placed, labelled, saved or reported.
class LoadingSystemTest : public BoardTest {
  protected:
    // Loads the fixture scene with a list of `count` templates in which only the positions in `real` hold the
    // test level; the others hold a template without a level, so placing a wrong one leaves GameData::level
    // empty.
    void LoadWithTemplates(int count, const std::set<int>& real) {
        // The scene is loaded but no frame has run yet, so the list can still be swapped. Callers
        // set the test fields after this and then call Frame, which is when a level is chosen and
        // placed.
        LoadScene();
        engine::Prefab* level = engine::Assets::LoadPrefab("levels/test_level");
        engine::Prefab* decoy = engine::Assets::LoadPrefab("prefabs/people");
        Loading().levels.clear();
        for (int i = 0; i < count; ++i) {
            // With count 3 and real {2} the list becomes decoy, decoy, level, so a non-null
            // GameData::level proves that position 2 was used.
            Loading().levels.push_back(real.count(i) != 0 ? level : decoy);
        }
    }
    static engine::TextLabel* Label(engine::Scene& scene, const char* name) {
        // The result of Find is dereferenced directly, so the name must belong to an object
        // directly under the Canvas.
        return scene.Find(std::string("/Canvas/") + name)->GetComponent<engine::TextLabel>();
    }
};

TEST_F(LoadingSystemTest, ANewPlayerGetsTheFirstTemplateAndItsCellsInHierarchyOrder) {
    StartGame();
    ASSERT_NE(Game().level, nullptr);
    EXPECT_EQ(Game().level->gameObject()->Name(), "Test Level");
    EXPECT_EQ(Game().level->gameObject()->Parent(), nullptr);
    // The stored position counts from 0, while the label shows levelUI, a separate number meant
    // for the player.
    EXPECT_EQ(Player().level, 0);
    EXPECT_EQ(Label(Scene(), "LevelText")->GetText(), "Level 1");
    EXPECT_EQ(Label(Scene(), "GemText")->GetText(), "60");
    EXPECT_EQ(Label(Scene(), "MoneyText")->GetText(), "0");

    // Every active cell, in the placed level's order; the inactive one is hidden by then but was counted.
    std::vector<std::string> expected;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // The 4 by 4 grid gives 16 names, and leaving out Hex_3_3 makes 15, from Hex_0_0 to
            // Hex_3_2 row by row.
            if (!(r == 3 && c == 3)) {
                expected.push_back("Hex_" + std::to_string(r) + "_" + std::to_string(c));
            }
        }
    }
    EXPECT_EQ(Names(Game().hexs), expected);
    // A cell's index must equal its place in the list, because other code looks cells up in hexs
    // by that index.
    for (std::size_t i = 0; i < Game().hexs.size(); ++i) {
        EXPECT_EQ(Game().hexs[i]->index, static_cast<std::int32_t>(i));
    }
}

TEST_F(LoadingSystemTest, TheMoneyLabelShowsTheStoredMoneyInItsDefaultForm) {
    PlayerData record;
    record.money = 12.5f;
    // Only levelUI is set and level keeps its default, so "Level 7" can only come from levelUI.
    record.levelUI = 7;
    StorePlayer(record);
    StartGame();
    EXPECT_EQ(Label(Scene(), "MoneyText")->GetText(), "12.5");
    EXPECT_EQ(Label(Scene(), "LevelText")->GetText(), "Level 7");
}

TEST_F(LoadingSystemTest, PastTheLastTemplateProgressJumpsToAPositionFromFiveToTenAndIsSaved) {
    std::set<int> drawn;
    // Each seed gets a fresh runtime and the same stored record, so only the random draw can
    // differ between rounds.
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        PlayerData record;
        // Twenty templates fill positions 0 to 19, which makes 20 the first position past the end
        // and forces a draw.
        record.level = 20;
        record.levelUI = 21;
        StorePlayer(record);
        StartRuntime(1.0 / 60.0, BoardContentRoot(), seed);
        // Positions 0 to 4 and 11 to 19 hold decoys, so a draw outside 5 to 10 also shows up as a
        // missing level.
        LoadWithTemplates(20, {5, 6, 7, 8, 9, 10});
        Frame();
        ASSERT_TRUE(Errors().empty()) << Errors()[0];
        const std::int32_t position = Player().level;
        EXPECT_GE(position, 5);
        EXPECT_LE(position, 10);
        EXPECT_NE(Game().level, nullptr) << "the template at the drawn position is placed";
        // The draw replaces only the template position; the number shown to the player keeps
        // counting.
        EXPECT_EQ(Player().levelUI, 21);
        EXPECT_EQ(StoredPlayer().level, position) << "saved at once";
        drawn.insert(position);
    }
    // One value for all eight seeds would mean the position is fixed rather than drawn.
    EXPECT_GT(drawn.size(), 1u);
}

// Only the expected position holds a real level in each case, so a non-null level proves the
// choice. Position 19 is the last valid one of twenty and must not trigger a draw; the test switch
// places 3 although the record says 7, and the record keeps its 7.
TEST_F(LoadingSystemTest, TheChosenPositionWithoutADraw) {
    struct Case {
        const char* what;
        std::int32_t stored;
        bool test;
        std::int32_t testLevel;
        std::int32_t placed;
    };
    const std::vector<Case> cases = {
        {"the last position", 19, false, 0, 19},
        {"test level", 7, true, 3, 3},
    };
    for (const Case& c : cases) {
        PlayerData record;
        record.level = c.stored;
        // With the first launch already reported, its save does not mix into what this test reads
        // back from the store.
        record.firstStart = false;
        StorePlayer(record);
        StartRuntime();
        LoadWithTemplates(20, {c.placed});
        Loading().test = c.test;
        Loading().testLevel = c.testLevel;
        Frame(3);
        ASSERT_TRUE(Errors().empty()) << Errors()[0];
        EXPECT_NE(Game().level, nullptr) << c.what;
        EXPECT_EQ(Player().level, c.stored) << c.what;
        EXPECT_EQ(StoredPlayer().level, c.stored) << c.what << ": nothing saved";
    }
}

// Three templates fill positions 0 to 2, so the stored 3 is past the end, yet none of the usual 5
// to 10 exists. The expected outcome is position 2, the last one and the only one with a real
// level.
TEST_F(LoadingSystemTest, AShortListDrawsOnlyFromThePositionsItHas) {
    PlayerData record;
    record.level = 3;
    StorePlayer(record);
    StartRuntime();
    LoadWithTemplates(3, {2});
    Frame();
    ASSERT_TRUE(Errors().empty()) << Errors()[0];
    EXPECT_EQ(Player().level, 2);
    EXPECT_NE(Game().level, nullptr);
}

// Both failures must be reported exactly once and leave no level in the scene. An empty list fails
// whatever the record says, and test position 5 does not fall back to one of the two templates
// present.
TEST_F(LoadingSystemTest, APositionWithoutATemplateStopsTheStartUpWithAMessage) {
    struct Case {
        int count;
        bool test;
        std::int32_t testLevel;
        const char* message;
    };
    const std::vector<Case> cases = {
        {0, false, 0, "the list of level templates is empty"},
        {2, true, 5, "no level template at position 5 (the list holds 2)"},
    };
    for (const Case& c : cases) {
        StartRuntime();
        // In the second case both positions hold real levels, so a silent fallback to either would
        // be caught by the LevelComponent search below. With count 0 the set has no effect.
        LoadWithTemplates(c.count, {0, 1});
        Loading().test = c.test;
        Loading().testLevel = c.testLevel;
        Frame();
        ASSERT_EQ(Errors().size(), 1u);
        // The message is searched for as a part of the error, so text around it may change freely.
        EXPECT_NE(Errors()[0].find(c.message), std::string::npos) << Errors()[0];
        EXPECT_EQ(Scene().FindObjectOfType<LevelComponent>(), nullptr);
    }
}

TEST_F(LoadingSystemTest, TheFirstStartIsReportedOnceTheServiceIsReadyThenOnlyTheLevel) {
    // The recorder starts out not ready and is installed before the game starts, so start-up has
    // to wait for Initialize.
    analytics = std::make_shared<engine::RecordingAnalytics>(false);
    engine::Services::SetAnalytics(analytics);
    StartGame();
    Frame(30);
    EXPECT_TRUE(analytics->Events().empty());
    // The flag stays set while the service is not ready, so the first launch is not lost if the
    // game ends before then.
    EXPECT_TRUE(Player().firstStart);
    analytics->Initialize();
    Frame();
    EXPECT_EQ(analytics->Names(),
              (std::vector<std::string>{"first_game_launch", "tutorial_started", "level_1_started"}));
    // An event sent before the service was ready would appear here.
    EXPECT_TRUE(analytics->Dropped().empty());
    for (const engine::AnalyticsEvent& e : analytics->Events()) {
        EXPECT_EQ(e.value, 0.0f);
    }
    EXPECT_FALSE(StoredPlayer().firstStart) << "saved before the events";

    // The next attempt: the stored record says the launch was reported.
    analytics->Clear();
    // The next attempt starts from the record the game itself wrote, so its cleared firstStart is
    // what suppresses the two launch events.
    PlayerData later = StoredPlayer();
    later.levelUI = 3;
    StorePlayer(later);
    StartGame();
    EXPECT_TRUE(analytics->Events().empty()) << "not before the first wait";
    Frame();
    EXPECT_EQ(analytics->Names(), std::vector<std::string>{"level_3_started"});
    // Further frames must not send the level event again.
    Frame(10);
    EXPECT_EQ(analytics->Events().size(), 1u);
}

// The first-launch save runs in a routine: a store that refuses it (another program holds the database)
// must not end the game, and the next save request writes the record.
TEST_F(LoadingSystemTest, AFirstLaunchSaveTheStoreRefusesLeavesTheGameRunning) {
    hexhold_test::RefusingStore refusing;
    refusing.refuse = true;
    // Declared after the store it refers to, so it is destroyed first, while that store still
    // exists.
    Vantor::Tools::Store::Scope scope(refusing);
    StartGame();
    Frame(120);
    EXPECT_TRUE(Errors().empty()) << Errors()[0];
    EXPECT_GE(refusing.refused, 1);
    EXPECT_FALSE(refusing.HasKey(Vantor::PlayerDataInstaller::saveKey));
    // The events go out even though the save before them was refused.
    EXPECT_EQ(analytics->Names(),
              (std::vector<std::string>{"first_game_launch", "tutorial_started", "level_1_started"}));

    refusing.refuse = false;
    // The refused record was not written later by itself; an explicit request writes it once the
    // store accepts again.
    Boot().SaveGame();
    EXPECT_TRUE(refusing.HasKey(Vantor::PlayerDataInstaller::saveKey));
}

TEST_F(LoadingSystemTest, InitLevelListsOneFreshEntryPerOpponentInTheOrderOfTheirFirstCells) {
    StartRuntime();
    // The level is placed on its own, without the board scene, so InitLevel is the only thing that
    // changes its settings.
    engine::GameObject* placed = engine::Instantiate(*engine::Assets::LoadPrefab("levels/test_level"));
    auto* level = placed->GetComponent<LevelComponent>();
    ASSERT_EQ(level->levelSettings.size(), 3u);
    // The enemy_2 cell is switched off: only active cells count.
    placed->FindChild("Hex_2_3")->SetActive(false);
    level->InitLevel();
    ASSERT_EQ(level->levelSettings.size(), 2u);
    // The entries follow the cells in the level, so enemy_1 comes first because its first cell
    // comes before that of enemy.
    EXPECT_EQ(level->levelSettings[0].enemy, EHexType::enemy_1);
    EXPECT_EQ(level->levelSettings[1].enemy, EHexType::enemy);
    const LevelSettings defaults;
    for (const LevelSettings& s : level->levelSettings) {
        EXPECT_EQ(s.startPeopleCount, defaults.startPeopleCount) << "the old tuning is dropped";
        // These two defaults are pinned as numbers, so changing them in LevelSettings fails here,
        // while startPeopleCount may change freely.
        EXPECT_EQ(s.timeToGeneratePeople, 2.0f);
        EXPECT_EQ(s.buyChance, 100.0f);
    }
}

// The text is the shortest that still names the same float: 123456.7f is really 123456.703125 but
// prints as 123456.7. Small and very large values switch to an exponent with a sign and at least
// two digits, so 0.0001 stays plain while 1e-6 becomes 1E-06.
TEST(NumberTextTest, FloatsInTheirShortestDefaultForm) {
    struct Case {
        float value;
        const char* text;
    };
    const std::vector<Case> cases = {
        {0.0f, "0"},         {150.0f, "150"},   {12.5f, "12.5"},         {0.1f, "0.1"},
        {0.3f, "0.3"},       {-3.25f, "-3.25"}, {1000000.0f, "1000000"}, {123456.7f, "123456.7"},
        {0.0001f, "0.0001"}, {1e-6f, "1E-06"},  {1.5e20f, "1.5E+20"},    {16777216.0f, "16777216"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberText::Float(c.value), c.text);
    }
    EXPECT_EQ(NumberText::Int(-42), "-42");
}

}  // namespace
}  // namespace board_test
