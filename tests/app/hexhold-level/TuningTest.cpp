// Tuning that cannot be meant is refused with the reason and the place; what the design gives a meaning
// (chances above 99 or below 1, a cap of 0) is accepted.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LevelToolFixture.h"
#include "app/hexhold-level/LevelTool.h"

namespace leveltool::test {
namespace {

// One edit to an otherwise sound document. `problem` may be just a part of the expected message.
struct TuningCase {
    const char* name;
    std::function<void(Json&)> change;
    // Empty: the file stays sound.
    std::string problem;
};

// Sets `file` to the path it wrote, because the caller needs it to check the prefix of the
// messages. `source` itself is only read.
std::vector<std::string> ValidateChanged(const std::filesystem::path& source, const std::string& fileName,
                                         const std::function<void(Json&)>& change, std::string& file) {
    // Static, so one folder serves all cases until the program ends. Each case overwrites the file
    // of the one before, and since the document is read afresh from `source`, no change carries
    // over.
    static ScratchFolder folder;
    Json document = ReadJsonFile(source);
    change(document);
    file = (folder.Path() / fileName).string();
    WriteFile(file, document.dump(2));
    return ValidateFile(file, ValidateOptions{ContentRoot(), true});
}

// Each case alone on a copy of `source`: a sound file stays without problems, otherwise exactly one problem
// names the file and gives the expected reason.
void ExpectOutcomes(const std::filesystem::path& source, const std::string& fileName,
                    const std::vector<TuningCase>& cases) {
    for (const TuningCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file;
        const std::vector<std::string> problems = ValidateChanged(source, fileName, c.change, file);
        if (c.problem.empty()) {
            EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
            continue;
        }
        // A fatal failure returns from this function, so the cases after it do not run. The exact
        // count also ensures that one bad value is not reported twice.
        ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
        EXPECT_EQ(problems[0].rfind(file + ": ", 0), 0u) << problems[0];
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    }
}

TEST(Tuning, LevelValuesThatCannotBeMeantAreRefusedAndMeaningfulOnesKept) {
    // The explicit `Json&` matters: with a deduced return type the lambda would return a copy, and
    // the cases would edit that instead of the document.
    auto settings = [](Json& l) -> Json& { return l["components"][0]["levelSettings"][0]; };
    auto cell = [](Json& l) -> Json& { return l["children"][5]["set"]["HexComponent"]; };
    // The index in each expected path follows from the two lambdas: settings entry 0 and child 5.
    // The refused values sit on or just past a limit, so 0 is refused for an interval but accepted
    // for a cap, where only negatives are refused.
    const std::vector<TuningCase> cases = {
        {"negative start count", [&](Json& l) { settings(l)["startPeopleCount"] = -7; },
         "components[0].levelSettings[0].startPeopleCount is -7 (opponent enemy): an opponent's cells cannot "
         "start with fewer than 0 units"},
        {"zero timer", [&](Json& l) { settings(l)["timeToBuyCell"] = 0; },
         "components[0].levelSettings[0].timeToBuyCell is 0 (opponent enemy): an interval must be above 0"},
        {"negative timer", [&](Json& l) { settings(l)["timeToSendAlias"] = -1.5; },
         "levelSettings[0].timeToSendAlias is -1.5"},
        {"negative cap", [&](Json& l) { cell(l)["maxPeopleCount"] = -1; },
         "children[5].set.HexComponent.maxPeopleCount is -1 (cell \"Cell 2\" at (8.66, 0, 0)): the cap on a "
         "cell's units cannot be negative"},
        {"zero gem interval", [&](Json& l) { cell(l)["timeToGenerateGem"] = 0; },
         "children[5].set.HexComponent.timeToGenerateGem is 0"},
        {"chance above 99 always acts", [&](Json& l) { settings(l)["buyChance"] = 150; }, ""},
        {"chance below 1 never acts", [&](Json& l) { settings(l)["winAttackChance"] = 0; }, ""},
        {"cap of 0", [&](Json& l) { cell(l)["maxPeopleCount"] = 0; }, ""},
    };
    ExpectOutcomes(Fixture("valid.json"), "level_99.json", cases);
}

// Runs the same check on the real game configuration, so the cases depend on its tables having at
// least the entries they edit, such as the third of `unitGenerationSpeedUpgrades`.
TEST(Tuning, TheGameConfigurationNeedsItsTablesAndSensibleValues) {
    const std::filesystem::path config = ContentRoot() / "config" / "game_config.json";
    // The unchanged file comes first as the baseline: if it has a problem of its own, the cases
    // below no longer see exactly one. An emptied table and an erased one are expected to give the
    // same "empty or missing" reason.
    const std::vector<TuningCase> cases = {
        {"shipped", [](Json&) {}, ""},
        {"empty upgrade table", [](Json& c) { c["fields"]["startUnitsUpgrades"] = Json::array(); },
         "fields.startUnitsUpgrades is empty or missing: every player starts on its first entry"},
        {"missing upgrade table", [](Json& c) { c["fields"].erase("gemGenerationSpeedUpgrades"); },
         "fields.gemGenerationSpeedUpgrades is empty or missing"},
        {"zero production interval",
         [](Json& c) { c["fields"]["unitGenerationSpeedUpgrades"][2]["value"] = 0; },
         "fields.unitGenerationSpeedUpgrades[2].value is 0: an interval must be above 0 seconds"},
        {"negative upgrade cost", [](Json& c) { c["fields"]["startUnitsUpgrades"][1]["cost"] = -100; },
         "fields.startUnitsUpgrades[1].cost is -100: a negative cost would pay the player"},
        {"negative cell cost", [](Json& c) { c["fields"]["hexCost"] = -30; }, "fields.hexCost is -30"},
        {"empty owner table", [](Json& c) { c["fields"]["hexSettings"] = Json::array(); },
         "fields.hexSettings has 0 entries: it needs one per owner (6)"},
    };
    ExpectOutcomes(config, "game_config.json", cases);
}

}  // namespace
}  // namespace leveltool::test
