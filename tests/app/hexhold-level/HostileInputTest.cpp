// Input no designer means to write, and a fuzzer or a damaged file does: the tool never aborts, each file
// gets a message naming it and the JSON path, and the exit code is 1. Template paths outside the content
// folder are refused without being opened, with or without the engine load.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LevelToolFixture.h"
#include "app/hexhold-level/LevelTool.h"

namespace leveltool::test {
namespace {

struct HostileCase {
    const char* name;
    std::function<std::string()> text;
    // Each must appear in the output, after the file's name.
    std::vector<std::string> fragments;
    // Only the engine load judges the value; without it the tool must merely come through.
    bool loadOnly = false;
};

std::string ValidWith(const std::function<void(Json&)>& change) {
    Json level = ReadJsonFile(Fixture("valid.json"));
    change(level);
    return level.dump(2);
}

std::string Replaced(const std::string& from, const std::string& to) {
    std::string text = ReadFile(Fixture("valid.json"));
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

std::string NestedChildren(int depth) {
    std::string text = "{\"name\": \"Deep\"";
    for (int i = 0; i < depth; ++i) {
        text += ", \"children\": [{\"name\": \"x\"";
    }
    for (int i = 0; i < depth; ++i) {
        text += "}]";
    }
    return text + "}";
}

TEST(HostileInput, EveryFileGetsAMessageWithItsNameAndPathAndExitOne) {
    const std::vector<HostileCase> cases = {
        {"a number beyond a double",
         [] { return Replaced("\"reward\": 50", "\"reward\": 1e400"); },
         {"line 21, column 17 (components[0].reward)", "1e400 is too large"}},
        {"a component type that is a number",
         [] { return ValidWith([](Json& l) { l["components"][0]["type"] = 5; }); },
         {"components[0].type: expected a component class name, got 5"},
         true},
        {"a template path that is a NUL character",
         [] { return ValidWith([](Json& l) { l["children"][3]["prefab"] = std::string(1, '\0'); }); },
         {"children[3].prefab: expected a template path like \"prefabs/hex_cell\", got \"\\u0000\""}},
        {"an active flag that is a string",
         [] { return ValidWith([](Json& l) { l["children"][3]["active"] = "yes"; }); },
         {"children[3].active: expected true or false"},
         true},
        {"children nested 10,000 deep",
         [] { return NestedChildren(10000); },
         {"children[0].children[0]", "nested deeper than 1024 levels"}},
    };
    ScratchFolder folder;
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = (folder.Path() / "level_99.json").string();
        WriteFile(file, c.text());
        for (bool load : {true, false}) {
            std::vector<std::string> args = {"validate", "--content", ContentRoot().string(), file};
            if (!load) {
                args.push_back("--no-load");
            }
            const ToolRun run = RunTool(args);
            if (!load && c.loadOnly) {
                EXPECT_TRUE(run.status == kExitOk || run.status == kExitProblems) << run.out << run.err;
                continue;
            }
            EXPECT_EQ(run.status, kExitProblems) << run.out << run.err;
            EXPECT_EQ(run.out.rfind(file + ": ", 0), 0u) << run.out;
            for (const std::string& f : c.fragments) {
                EXPECT_NE(run.out.find(f), std::string::npos) << "missing \"" << f << "\" in: " << run.out;
            }
        }
    }
}

TEST(HostileInput, TemplatePathsOutsideTheContentFolderAreRefusedAndNotOpened) {
    ScratchFolder folder;
    // A cell template outside the content folder: were it opened, "Cell 3" would count as a cell.
    WriteFile(folder.Path() / "outside.json", ReadFile(ContentRoot() / "prefabs" / "hex_cell.json"));
    const std::vector<std::string> paths = {(folder.Path() / "outside").string(), "../outside",
                                            "prefabs/../../outside"};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const std::string file = (folder.Path() / "level_99.json").string();
        WriteFile(file, ValidWith([&](Json& l) { l["children"][3]["prefab"] = path; }));
        for (bool load : {true, false}) {
            const std::vector<std::string> problems =
                ValidateFile(file, ValidateOptions{ContentRoot(), load});
            ASSERT_FALSE(problems.empty());
            EXPECT_EQ(problems[0], file + ": children[3].prefab: expected a template path like " +
                                       "\"prefabs/hex_cell\", got " + Json(path).dump());
        }
    }
}

}  // namespace
}  // namespace leveltool::test
