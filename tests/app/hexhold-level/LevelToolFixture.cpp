/*
 * Gives the tests their file access and runs the tool in-process. Paths start from two folders
 * fixed at build time, and a failed read or write throws, so a test stops there instead of
 * comparing empty text.
 */
#include "LevelToolFixture.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "app/hexhold-level/LevelTool.h"

namespace leveltool::test {

namespace fs = std::filesystem;

fs::path ContentRoot() {
    return fs::path(HEXHOLD_SOURCE_DIR) / "content";
}

fs::path Fixture(const std::string& name) {
    return fs::path(HEXHOLD_FIXTURES_DIR) / "levels" / name;
}

std::string ReadFile(const fs::path& file) {
    // Binary here and in WriteFile, so byte-for-byte comparisons see no newline translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Also catches a failed open, since writing to an unopened stream leaves it failed.
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

Json ReadJsonFile(const fs::path& file) {
    return Json::parse(ReadFile(file));
}

ScratchFolder::ScratchFolder() : folder_("hexhold-level-test") {}

fs::path ScratchFolder::Copy(const std::string& fixture) const {
    const fs::path target = Path() / fixture;
    fs::copy_file(Fixture(fixture), target, fs::copy_options::overwrite_existing);
    return target;
}

ToolRun RunTool(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    ToolRun run;
    // String streams keep the two outputs apart, so tests can check which one a message went to.
    run.status = Run(args, ContentRoot(), out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

}  // namespace leveltool::test
