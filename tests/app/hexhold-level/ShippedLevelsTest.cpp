// The shipped levels: every file in content/levels validates and loads, matches its map, and the set as a
// whole does what the game needs of it (the tutorial's first and third levels, rising difficulty, two and
// three opponents).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "LevelToolFixture.h"
#include "app/hexhold-level/AsciiMap.h"
#include "app/hexhold-level/BoardGeometry.h"
#include "app/hexhold-level/LevelDocument.h"
#include "app/hexhold-level/LevelTool.h"

namespace leveltool::test {
namespace {

namespace fs = std::filesystem;

fs::path LevelsFolder() {
    return ContentRoot() / "levels";
}

// Looked up when the test runs, so a level added later is covered without touching the test.
std::vector<fs::path> ShippedLevels() {
    std::vector<fs::path> files;
    for (const fs::directory_entry& e : fs::directory_iterator(LevelsFolder())) {
        if (e.is_regular_file() && e.path().extension() == ".json") {
            files.push_back(e.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

LevelView View(const fs::path& file) {
    TemplateLookup templates(ContentRoot());
    return ReadLevel(ReadJsonFile(file), templates, "inactive");
}

const CellInfo* CellAt(const LevelView& level, engine::Vec3 p) {
    for (const CellInfo& c : level.cells) {
        if (glm::distance(c.position, p) < kOverlapDistance) {
            return &c;
        }
    }
    return nullptr;
}

bool Adjacent(const CellInfo& a, const CellInfo& b) {
    return &a != &b && glm::distance(a.position, b.position) <= kNeighbourRadius;
}

const TutorPoint& Tutor(const LevelView& level, const std::string& field) {
    for (const TutorPoint& t : level.tutors) {
        if (t.field == field) {
            return t;
        }
    }
    throw std::runtime_error("no tutorial point " + field);
}

TEST(ShippedLevels, AreNumberedFromOneWithoutGaps) {
    const std::vector<fs::path> files = ShippedLevels();
    ASSERT_GE(files.size(), 15u);
    for (std::size_t i = 0; i < files.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "level_%02zu.json", i + 1);
        EXPECT_EQ(files[i].filename().string(), name);
    }
}

TEST(ShippedLevels, EveryLevelValidatesAndLoads) {
    for (const fs::path& file : ShippedLevels()) {
        const std::vector<std::string> problems = ValidateFile(file, ValidateOptions{ContentRoot(), true});
        EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    }
}

TEST(ShippedLevels, EveryMapRegeneratesItsLevelExactly) {
    std::size_t maps = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(LevelsFolder() / "maps")) {
        if (e.path().extension() != ".txt") {
            continue;
        }
        ++maps;
        const MapResult map = LevelFromMap(ReadFile(e.path()));
        ASSERT_TRUE(map.errors.empty()) << e.path() << ::testing::PrintToString(map.errors);
        const fs::path level = LevelsFolder() / (e.path().stem().string() + ".json");
        ASSERT_TRUE(fs::exists(level)) << level;
        EXPECT_EQ(FormatJson(map.level), ReadFile(level))
            << level << " differs from its map; run hexhold-level from-map " << e.path();
    }
    EXPECT_GT(maps, 0u);
}

// Level 1 teaches placing and attacking: the placing hand points at a free slot beside a player cell and the
// enemy, so one placement moves the tutorial straight on to the attack, and the attack hand drags from a
// player cell over that slot onto the enemy, whose units the two cells' starting units outnumber.
TEST(ShippedLevels, FirstLevelCanBeWonByFollowingTheTutorial) {
    const fs::path file = LevelsFolder() / "level_01.json";
    const LevelView level = View(file);
    const Json json = ReadJsonFile(file);
    const Json& settings = json["components"][0]["levelSettings"];
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(settings[0]["enemy"], "enemy");

    const CellInfo* slot = CellAt(level, Tutor(level, "instalHexTutor").position);
    const CellInfo* start = CellAt(level, Tutor(level, "startAttackHextTutor").position);
    const CellInfo* end = CellAt(level, Tutor(level, "attackHexTutor").position);
    ASSERT_TRUE(slot && start && end);
    EXPECT_EQ(slot->hexType, "purchased");
    EXPECT_EQ(start->hexType, "player");
    EXPECT_EQ(end->hexType, "enemy");
    EXPECT_TRUE(Adjacent(*slot, *start));
    EXPECT_TRUE(Adjacent(*slot, *end));
    // The drag's straight line from start to end crosses the placed cell, which then sends too.
    const engine::Vec3 middle = (start->position + end->position) * 0.5f;
    EXPECT_LT(glm::distance(middle, slot->position), 1.0f);

    std::size_t enemyCells = 0;
    for (const CellInfo& c : level.cells) {
        enemyCells += c.hexType == "enemy" ? 1 : 0;
    }
    EXPECT_EQ(enemyCells, 1u);
    const Json config = ReadJsonFile(ContentRoot() / "config" / "game_config.json");
    const int startUnits = static_cast<int>(config["fields"]["startUnitsUpgrades"][0]["value"].get<float>());
    EXPECT_LT(settings[0]["startPeopleCount"].get<int>(), 2 * startUnits);
}

// Level 3 teaches panning: the tutorial asks for the camera to move more than 35 from where it starts, so the
// board reaches well beyond that, and opponents lie out there to be found.
TEST(ShippedLevels, ThirdLevelIsBigEnoughToPanAcross) {
    const LevelView level = View(LevelsFolder() / "level_03.json");
    float farthestOpponent = 0.0f;
    float farthestCell = 0.0f;
    for (const CellInfo& c : level.cells) {
        const float d = glm::length(engine::Vec2(c.position.x, c.position.z));
        farthestCell = std::max(farthestCell, d);
        if (c.hexType.rfind("enemy", 0) == 0) {
            farthestOpponent = std::max(farthestOpponent, d);
        }
    }
    EXPECT_GT(farthestCell, 35.0f);
    EXPECT_GT(farthestOpponent, 35.0f);
}

TEST(ShippedLevels, DifficultyAndRewardsRiseAndOpponentsMultiply) {
    std::vector<Json> levels;
    for (const fs::path& file : ShippedLevels()) {
        levels.push_back(ReadJsonFile(file)["components"][0]);
    }
    ASSERT_GE(levels.size(), 15u);
    bool two = false;
    bool three = false;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::size_t opponents = levels[i]["levelSettings"].size();
        two = two || opponents == 2;
        three = three || opponents == 3;
        if (i > 0) {
            EXPECT_GT(levels[i]["reward"].get<float>(), levels[i - 1]["reward"].get<float>())
                << "level " << i + 1;
        }
    }
    EXPECT_TRUE(two);
    EXPECT_TRUE(three);
    // The first levels, played during the tutorial, have one opponent.
    EXPECT_EQ(levels[0]["levelSettings"].size(), 1u);
    EXPECT_EQ(levels[1]["levelSettings"].size(), 1u);
    // The last level's opponents outdo the first level's in every respect.
    const Json& first = levels.front()["levelSettings"][0];
    for (const Json& last : levels.back()["levelSettings"]) {
        EXPECT_GT(last["startPeopleCount"].get<int>(), first["startPeopleCount"].get<int>());
        for (const char* interval : {"timeToGeneratePeople", "timeToBuyCell", "timeToRandomAttack",
                                     "timeToWinAttack", "timeToSendAlias"}) {
            EXPECT_LT(last[interval].get<float>(), first[interval].get<float>()) << interval;
        }
        for (const char* chance :
             {"buyChance", "randomAttackChance", "winAttackChance", "sendToAliasChance"}) {
            EXPECT_GT(last[chance].get<float>(), first[chance].get<float>()) << chance;
        }
    }
}

}  // namespace
}  // namespace leveltool::test
