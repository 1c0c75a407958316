// `init` rebuilds levelSettings the way LevelComponent::InitLevel does and rewrites only that list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelToolFixture.h"
#include "app/hexhold-level/LevelTool.h"

namespace leveltool::test {
namespace {

Json WithoutSettings(Json level) {
    level["components"][0].erase("levelSettings");
    return level;
}

// The fixture's hierarchy: enemy_1 (inside a group) first, then enemy, an enemy_2 cell inside an inactive
// object and a second enemy_1 cell; its stale list holds tuned entries for enemy and enemy_2.
TEST(Init, OneDefaultEntryPerOpponentInFirstCellOrderDroppingEarlierEntries) {
    ScratchFolder folder;
    const auto file = folder.Copy("init_enemy1_first.json");
    const Json before = ReadJsonFile(file);

    const ToolRun run = RunTool({"init", "--content", ContentRoot().string(), file.string()});
    ASSERT_EQ(run.status, kExitOk) << run.out << run.err;
    EXPECT_EQ(run.out, file.string() + ": levelSettings rebuilt with 2 entries: enemy_1, enemy\n");

    const Json after = ReadJsonFile(file);
    const Json& settings = after["components"][0]["levelSettings"];
    ASSERT_EQ(settings.size(), 2u) << settings.dump();
    EXPECT_EQ(settings[0]["enemy"], "enemy_1");
    EXPECT_EQ(settings[1]["enemy"], "enemy");
    // The tuning of the old enemy entry is gone: a new entry carries the defaults.
    for (const Json& entry : settings) {
        EXPECT_EQ(entry["startPeopleCount"], 0);
        EXPECT_EQ(entry["timeToGeneratePeople"], 2);
        EXPECT_EQ(entry["timeToBuyCell"], 5);
        EXPECT_EQ(entry["buyChance"], 100);
        EXPECT_EQ(entry["timeToSendAlias"], 5);
        EXPECT_EQ(entry["sendToAliasChance"], 100);
        // Timers are run-time state and never written.
        EXPECT_FALSE(entry.contains("currentTime"));
    }
    EXPECT_EQ(WithoutSettings(after), WithoutSettings(before));

    // The rewritten file is stable: a second init writes the same bytes.
    const std::string once = ReadFile(file);
    ASSERT_EQ(RunTool({"init", "--content", ContentRoot().string(), file.string()}).status, kExitOk);
    EXPECT_EQ(ReadFile(file), once);
    // And the result validates (every opponent has its entry now).
    EXPECT_TRUE(ValidateFile(file, ValidateOptions{ContentRoot(), true}).empty());
}

TEST(Init, LevelWithoutOpponentsGetsAnEmptyList) {
    ScratchFolder folder;
    const auto file = folder.Path() / "no_opponents.json";
    Json level = ReadJsonFile(Fixture("valid.json"));
    level["children"][5]["set"]["HexComponent"]["hexType"] = "purchased";  // the one enemy cell
    WriteFile(file, level.dump(2));
    const ToolRun run = RunTool({"init", "--content", ContentRoot().string(), file.string()});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(ReadJsonFile(file)["components"][0]["levelSettings"], Json::array());
}

TEST(Init, FileThatDoesNotLoadIsLeftAlone) {
    for (const char* fixture :
         {"broken_json.json", "broken_load_error.json", "broken_unknown_hextype.json"}) {
        ScratchFolder folder;
        const auto file = folder.Copy(fixture);
        const std::string before = ReadFile(file);
        const ToolRun run = RunTool({"init", "--content", ContentRoot().string(), file.string()});
        EXPECT_EQ(run.status, kExitProblems) << fixture;
        EXPECT_EQ(run.err.rfind(file.string() + ": cannot init: ", 0), 0u) << run.err;
        EXPECT_EQ(ReadFile(file), before) << fixture;
    }
}

}  // namespace
}  // namespace leveltool::test
