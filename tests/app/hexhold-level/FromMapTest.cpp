// `from-map`: ASCII maps become level files with the board's spacing, InitLevel's entry order and the
// tutorial points on the cells the tutorial needs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "LevelToolFixture.h"
#include "app/hexhold-level/AsciiMap.h"
#include "app/hexhold-level/LevelTool.h"

namespace leveltool::test {
namespace {

// Ends in a newline, so a test can append more header lines or go straight to `map:`. It
// configures enemy_1 and enemy, so each map built on it has to draw both a `1` and an `E`:
// settings for an opponent the map does not draw are an error.
const char* const kHeader =
    "name: Test\n"
    "reward: 10\n"
    "enemy_1: startPeopleCount=4\n"
    "enemy: timeToBuyCell=3 buyChance=25\n";

// Axis 0 is x and 2 is z. The object must already hold a `position` that long, as a lookup in a
// const Json adds nothing.
float Coord(const Json& object, int axis) {
    return object["position"][static_cast<std::size_t>(axis)].get<float>();
}

// Returns a reference into `level`, so the MapResult or Json passed in must outlive it. The first
// match wins. A missing name throws, which GoogleTest reports as a failure of the running test.
const Json& ChildNamed(const Json& level, const std::string& name) {
    for (const Json& c : level["children"]) {
        if (c["name"] == name) {
            return c;
        }
    }
    throw std::runtime_error("no child " + name);
}

TEST(FromMap, CellsFollowTheBoardGridInReadingOrder) {
    // Cells are numbered left to right, then top to bottom: row 0 holds Cells 0 to 2, row 1 Cells
    // 3 to 5, row 2 Cells 6 to 8. Two characters make one cell step, so the single leading space
    // of row 1 is the half-cell shift.
    const MapResult map = LevelFromMap(std::string(kHeader) +
                                       "map:\n"
                                       "1 . P\n"
                                       " . x .\n"
                                       "E . .\n");
    ASSERT_TRUE(map.errors.empty()) << ::testing::PrintToString(map.errors);
    const Json& level = map.level;
    EXPECT_EQ(level["name"], "Test");
    const Json& c0 = ChildNamed(level, "Cell 0");
    const Json& c1 = ChildNamed(level, "Cell 1");
    const Json& c3 = ChildNamed(level, "Cell 3");
    const Json& c4 = ChildNamed(level, "Cell 4");
    // Along a row 4.33 apart; the next row 3.75 further along -z and shifted by half a cell.
    EXPECT_NEAR(Coord(c1, 0) - Coord(c0, 0), 4.33f, 1e-4f);
    // Half of 4.33. With the 3.75 row step it puts diagonal neighbours at sqrt(2.165² + 3.75²) =
    // 4.33, the same distance as neighbours within a row.
    EXPECT_NEAR(Coord(c3, 0) - Coord(c0, 0), 2.165f, 1e-4f);
    EXPECT_NEAR(Coord(c3, 2) - Coord(c0, 2), -3.75f, 1e-4f);
    // The board's extent is centred on the origin.
    const Json& c8 = ChildNamed(level, "Cell 8");
    // Three rows 3.75 apart and centred lie at z = 3.75, 0 and -3.75, so the first and last cancel
    // out.
    EXPECT_NEAR(Coord(c0, 2) + Coord(c8, 2), 0.0f, 1e-4f);
    EXPECT_EQ(c0["prefab"], "prefabs/hex_cell");
    // Compares the whole object, so an additional key would fail as well. 15 is the cap when the
    // header has no `max:` line.
    EXPECT_EQ(c0["set"]["HexComponent"], (Json{{"hexType", "enemy_1"}, {"maxPeopleCount", 15}}));
    // An `x` cell carries its type alone, without a cap.
    EXPECT_EQ(c4["set"]["HexComponent"], (Json{{"hexType", "inactive"}}));
    EXPECT_EQ(ChildNamed(level, "Cell 6")["set"]["HexComponent"]["hexType"], "enemy");

    // One entry per opponent in the order of its first cell, defaults plus the map's values.
    const Json& component = level["components"][0];
    EXPECT_EQ(component["type"], "LevelComponent");
    EXPECT_EQ(component["reward"], 10);
    const Json& settings = component["levelSettings"];
    ASSERT_EQ(settings.size(), 2u);
    EXPECT_EQ(settings[0]["enemy"], "enemy_1");
    EXPECT_EQ(settings[0]["startPeopleCount"], 4);
    // The header gives enemy_1 no buyChance, so this is the default; the 25 below was set for
    // enemy only.
    EXPECT_EQ(settings[0]["buyChance"], 100);
    EXPECT_EQ(settings[1]["enemy"], "enemy");
    EXPECT_EQ(settings[1]["timeToBuyCell"], 3);
    EXPECT_EQ(settings[1]["buyChance"], 25);

    // Unset tutorial points: the nearest player/opponent pair, and the free slot by the player nearest that
    // opponent cell.
    EXPECT_EQ(ChildNamed(level, "TutorAttackStart")["position"], ChildNamed(level, "Cell 2")["position"]);
    // The player's Cell 2 is 8.66 from enemy_1 in Cell 0, but sqrt(8.66² + 7.5²), about 11.46,
    // from enemy in Cell 6, so Cell 0 is the target.
    EXPECT_EQ(ChildNamed(level, "TutorAttackEnd")["position"], c0["position"]);
    // Cells 1, 4 and 5 touch the player's cell. Cell 4 is inactive, and Cell 1 is 4.33 from the
    // target while Cell 5 is about 11.46 away, so Cell 1 is chosen.
    EXPECT_EQ(ChildNamed(level, "TutorInstall")["position"], c1["position"]);
}

TEST(FromMap, HeaderChoosesCentreCapsAndTutorialPoints) {
    // Header coordinates are column then row, counted in cells from 0. On this board the cell
    // number is row * 3 + column: `2 1` is Cell 5 and `0 2` is Cell 6. Both differ from the points
    // chosen by default, Cells 1 and 0, so the header lines visibly take effect.
    const MapResult map = LevelFromMap(std::string(kHeader) +
                                       "max: 12\n"
                                       "max P: 30\n"
                                       "center: 1 1\n"
                                       "tutor install: 2 1\n"
                                       "tutor attackStart: 2 0\n"
                                       "tutor attackEnd: 0 2\n"
                                       "map:\n"
                                       "1 . P\n"
                                       " . x .\n"
                                       "E . .\n");
    ASSERT_TRUE(map.errors.empty()) << ::testing::PrintToString(map.errors);
    // `center: 1 1` names Cell 4, which moves to the origin.
    EXPECT_EQ(ChildNamed(map.level, "Cell 4")["position"], Json::array({0, 0, 0}));
    // Cell 1 is a `.`, so it takes the general cap, while the player's Cell 2 takes the one given
    // for `P`.
    EXPECT_EQ(ChildNamed(map.level, "Cell 1")["set"]["HexComponent"]["maxPeopleCount"], 12);
    EXPECT_EQ(ChildNamed(map.level, "Cell 2")["set"]["HexComponent"]["maxPeopleCount"], 30);
    EXPECT_EQ(ChildNamed(map.level, "TutorInstall")["position"], ChildNamed(map.level, "Cell 5")["position"]);
    EXPECT_EQ(ChildNamed(map.level, "TutorAttackStart")["position"],
              ChildNamed(map.level, "Cell 2")["position"]);
    EXPECT_EQ(ChildNamed(map.level, "TutorAttackEnd")["position"],
              ChildNamed(map.level, "Cell 6")["position"]);
}

struct MapErrorCase {
    std::string text;
    std::string expected;
};

// Each text is meant to fail for its one `expected` reason, but other errors may come with it: a
// case passes when any reported error contains the fragment.
TEST(FromMap, MistakesAreReportedWithTheirLine) {
    const std::string ok = "name: T\nreward: 5\nenemy: startPeopleCount=1\n";
    // Columns in messages about map characters count characters from 1: the `Q` of `P Q E` is at
    // column 3. The `tutor install` message instead repeats the header's cell coordinates, which
    // count from 0. Mistakes about something absent, such as the reward, carry no line number.
    const std::vector<MapErrorCase> cases = {
        {ok + "map:\nP . E\nP", "line 6: 'P' at column 1 sits between two cells"},
        {ok + "map:\nP Q E\n", "line 5: unknown cell 'Q' at column 3"},
        {ok + "map:\nP . E . 1\n", "opponent enemy_1 is drawn but has no `enemy_1:` line"},
        {ok + "enemy_2: buyChance=5\nmap:\nP . E\n",
         "line 4: settings for enemy_2, which the map does not draw"},
        {"name: T\nreward: 5\nenemy: buyChanse=5\nmap:\nP . E\n",
         "line 3: unknown LevelSettings field \"buyChanse\""},
        {"name: T\nreward: 5\nenemy: startPeopleCount=2.5\nmap:\nP . E\n",
         "line 3: startPeopleCount must be a whole number"},
        {"name: T\nenemy: startPeopleCount=1\nmap:\nP . E\n", "no `reward:` line"},
        {"name: T\nreward: -3\nenemy: startPeopleCount=1\nmap:\nP . E\n",
         "line 2: reward must be a positive number"},
        {ok + "P . E\n", "line 4: expected `key: value` or `map:`"},
        {ok + "tutor install: 5 0\nmap:\nP . E\n", "line 4: tutor install: no cell at column 5, row 0"},
        {ok + "map:\n. . E\n", "the tutorial's attack needs a player cell and an opponent cell"},
    };
    for (const MapErrorCase& c : cases) {
        const MapResult map = LevelFromMap(c.text);
        bool found = false;
        for (const std::string& e : map.errors) {
            found = found || e.find(c.expected) != std::string::npos;
        }
        EXPECT_TRUE(found) << "expected \"" << c.expected << "\" for:\n"
                           << c.text << "got: " << ::testing::PrintToString(map.errors);
    }
}

// The three runs share one map and one level path, so each run starts from what the one before it
// left on disk.
TEST(FromMap, CommandWritesTheLevelAndValidatesIt) {
    ScratchFolder folder;
    const auto map = folder.Path() / "small.txt";
    const auto level = folder.Path() / "small.json";
    WriteFile(map, std::string(kHeader) + "map:\n1 . P\n . x .\nE . .\n");
    const ToolRun run =
        RunTool({"from-map", "--content", ContentRoot().string(), "-o", level.string(), map.string()});
    EXPECT_EQ(run.status, kExitOk) << run.out << run.err;
    EXPECT_EQ(run.out, "wrote " + level.string() + "\nok: " + level.string() + "\n");
    EXPECT_EQ(ReadJsonFile(level)["name"], "Test");

    // A cell drawn apart from the rest is written, then reported.
    WriteFile(map, std::string(kHeader) + "map:\n1 . P   .\n . x .\nE . .\n");
    // The wider gap puts the last cell of row 0 four cell steps from the first, at 17.32 against
    // the player's 8.66. Its closest cell, at the end of row 1, is 7.5 away, more than the 4.33
    // between neighbours. In reading order it becomes Cell 3.
    const ToolRun island =
        RunTool({"from-map", "--content", ContentRoot().string(), "-o", level.string(), map.string()});
    EXPECT_EQ(island.status, kExitProblems);
    EXPECT_NE(island.out.find(level.string() + ": cell \"Cell 3\""), std::string::npos) << island.out;
    EXPECT_NE(island.out.find("cannot be reached"), std::string::npos) << island.out;

    // A map with mistakes writes nothing.
    std::filesystem::remove(level);
    WriteFile(map, "name: T\nmap:\nP . E\n");
    // The level was removed first, so finding the file afterwards could only mean that this run
    // wrote it. Map mistakes go to the error stream under the map's name, whereas the unreachable
    // cell above was reported on standard output under the level's name.
    const ToolRun bad = RunTool({"from-map", "-o", level.string(), map.string()});
    EXPECT_EQ(bad.status, kExitProblems);
    EXPECT_NE(bad.err.find(map.string() + ": no `reward:` line"), std::string::npos) << bad.err;
    EXPECT_FALSE(std::filesystem::exists(level));
}

}  // namespace
}  // namespace leveltool::test
