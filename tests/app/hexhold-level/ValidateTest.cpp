// `validate` on broken fixtures: one message per problem, naming the file and the cell (or the entry or
// field) it is about; a sound level prints "ok: FILE"; exit codes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "LevelToolFixture.h"
#include "app/hexhold-level/LevelTool.h"

namespace leveltool::test {
namespace {

// Each case pairs a fixture with the text its report must hold. The parameterised test runs
// ValidateFile on the fixture directly and checks the returned messages, while the later tests go
// through RunTool and check exit status and printed output. The fixture name also labels the case,
// in failure output through PrintTo and in the test's own name through the generator at the end of
// the instantiation.
struct BrokenCase {
    const char* fixture;
    // Each must appear in the one message the fixture gives.
    std::vector<std::string> fragments;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BrokenCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.fixture;
}

class ValidateBroken : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(ValidateBroken, ReportsOneProblemNamingFileAndPlace) {
    const BrokenCase& c = GetParam();
    const std::string file = Fixture(c.fixture).string();
    const std::vector<std::string> problems = ValidateFile(file, ValidateOptions{ContentRoot(), true});
    // Exactly one message is required, so a fixture that sets off a second check fails here. It
    // must be an ASSERT: it leaves the test before problems[0] is read from an empty list.
    ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    // Searching backwards from position 0 can match only at the start, so this is a "starts with"
    // test; the path appearing later in the message would not pass.
    EXPECT_EQ(problems[0].rfind(file + ": ", 0), 0u) << problems[0];
    // Fragments may appear in any order, but all in the same message: broken_missing_settings.json
    // needs its opponent, its cell and the missing entry together. EXPECT keeps the loop going, so
    // every absent fragment is listed.
    for (const std::string& f : c.fragments) {
        EXPECT_NE(problems[0].find(f), std::string::npos) << "missing \"" << f << "\" in: " << problems[0];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ValidateBroken,
    ::testing::Values(
        BrokenCase{"broken_overlap.json",
                   {"cell \"Cell 4\" at (2.165, 0, -3.95) overlaps cell \"Cell 3\" at (2.165, 0, -3.75)"}},
        BrokenCase{"broken_unreachable.json", {"cell \"Cell 4\" at (21.65, 0, 0) cannot be reached"}},
        // Its only way to the board runs through a hole, which is never a neighbour.
        BrokenCase{"broken_through_hole.json", {"cell \"Cell 5\" at (17.32, 0, 0) cannot be reached"}},
        BrokenCase{"broken_missing_settings.json",
                   {"opponent enemy_1", "cell \"Cell 4\" at (6.495, 0, -3.75)", "no levelSettings entry"}},
        BrokenCase{"broken_orphan_settings.json",
                   {"levelSettings[1] is for opponent enemy_2, which has no cell in the level"}},
        BrokenCase{"broken_no_reward.json", {"reward is missing"}},
        BrokenCase{"broken_zero_reward.json", {"reward is 0"}},
        BrokenCase{"broken_missing_tutor.json", {"tutorial point attackHexTutor is missing"}},
        // The engine refuses the reference too; the problem is told once.
        BrokenCase{"broken_unresolved_tutor.json", {"startAttackHextTutor refers to \"Nowhere\""}},
        BrokenCase{
            "broken_tutor_off_slot.json",
            {"instalHexTutor", "cell \"Cell 0\" at (0, 0, 0) (player)", "free slot next to a player cell"}},
        BrokenCase{"broken_unknown_hextype.json",
                   {"cell \"Cell 3\" at (2.165, 0, -3.75) has an unknown hexType \"enemy3\""}},
        BrokenCase{"broken_json.json", {"invalid JSON at line 6, column 5"}},
        BrokenCase{"broken_duplicate_key.json",
                   {"key \"hexType\" is written twice", "cell \"Cell 2\" at (8.66, 0, 0)"}},
        // Only the engine sees this one; the message still names the cell.
        BrokenCase{"broken_load_error.json",
                   {"does not load: children[4].set.HexComponent.maxPeopleCont: unknown field",
                    "cell \"Cell 1\" at (4.33, 0, 0)"}}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) {
        // Test names may hold only letters, digits and underscores, so the extension is cut:
        // "broken_overlap.json" becomes "broken_overlap". Names must also be unique, so a fixture
        // can be listed only once.
        std::string name = info.param.fixture;
        name = name.substr(0, name.find('.'));
        return name;
    });

TEST(Validate, SoundLevelPrintsOkAndExitsZero) {
    const std::string file = Fixture("valid.json").string();
    const ToolRun run = RunTool({"validate", "--content", ContentRoot().string(), file});
    EXPECT_EQ(run.status, kExitOk) << run.out << run.err;
    // The whole output is compared, so any extra line for a sound level fails.
    EXPECT_EQ(run.out, "ok: " + file + "\n");
}

TEST(Validate, EveryFileIsReportedAndAnyProblemExitsOne) {
    const std::string good = Fixture("valid.json").string();
    const std::string bad = Fixture("broken_no_reward.json").string();
    // The broken file goes first: the "ok" line for the second shows that a problem does not end
    // the run, and the exit status shows that a later sound file does not clear it.
    const ToolRun run = RunTool({"validate", "--content", ContentRoot().string(), bad, good});
    EXPECT_EQ(run.status, kExitProblems);
    EXPECT_NE(run.out.find(bad + ": LevelComponent.reward is missing"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("ok: " + good + "\n"), std::string::npos) << run.out;
}

TEST(Validate, FolderStandsForItsLevelFiles) {
    ScratchFolder folder;
    folder.Copy("valid.json");
    folder.Copy("broken_zero_reward.json");
    // Only the folder is passed, yet the messages must name the files inside it. Both are searched
    // for separately, so the order in which the folder is read does not matter.
    const ToolRun run = RunTool({"validate", "--content", ContentRoot().string(), folder.Path().string()});
    EXPECT_EQ(run.status, kExitProblems);
    EXPECT_NE(
        run.out.find((folder.Path() / "broken_zero_reward.json").string() + ": LevelComponent.reward is 0"),
        std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("ok: " + (folder.Path() / "valid.json").string()), std::string::npos) << run.out;
}

TEST(Validate, MissingFileIsAProblem) {
    const ToolRun run = RunTool({"validate", "/nonexistent/level_99.json"});
    EXPECT_EQ(run.status, kExitProblems);
    // A path that cannot be read counts as a problem on standard output, not as wrong usage, and
    // gives this one line alone.
    EXPECT_EQ(run.out, "/nonexistent/level_99.json: cannot read the file\n");
}

TEST(CommandLine, WrongUsageExitsTwoWithUsage) {
    // In order: no command, an unknown command, no file, an unknown option, two options given to a
    // command that does not take them, an option without its value, and one input too many.
    const std::vector<std::vector<std::string>> wrong = {
        {},
        {"check", "a.json"},
        {"validate"},
        {"validate", "--colour", "a.json"},
        {"validate", "-o", "b.json", "a.json"},
        {"init", "--no-load", "a.json"},
        {"validate", "--content"},
        {"from-map", "a.txt", "b.txt"},
    };
    for (const std::vector<std::string>& args : wrong) {
        const ToolRun run = RunTool(args);
        EXPECT_EQ(run.status, kExitUsage) << ::testing::PrintToString(args);
        EXPECT_NE(run.err.find("usage: hexhold-level"), std::string::npos) << ::testing::PrintToString(args);
        // Complaints about usage go to the error stream only, so output piped elsewhere stays
        // empty.
        EXPECT_TRUE(run.out.empty()) << ::testing::PrintToString(args);
    }
    const ToolRun noFolder = RunTool({"validate", "--content", "/nonexistent/content", "a.json"});
    EXPECT_EQ(noFolder.status, kExitUsage);
    // A bad content folder shares the usage exit status but gives just this line, without the
    // usage text.
    EXPECT_EQ(noFolder.err, "hexhold-level: --content /nonexistent/content is not a folder\n");

    // Usage that was asked for is a success and goes to standard output, unlike the cases above.
    const ToolRun help = RunTool({"help"});
    EXPECT_EQ(help.status, kExitOk);
    EXPECT_NE(help.out.find("usage: hexhold-level"), std::string::npos);
}

}  // namespace
}  // namespace leveltool::test
