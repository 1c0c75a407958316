#include "LevelToolFixture.h"

#include <unistd.h>
#include <atomic>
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
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

Json ReadJsonFile(const fs::path& file) {
    return Json::parse(ReadFile(file));
}

ScratchFolder::ScratchFolder() {
    static std::atomic<int> counter{0};
    path_ = fs::temp_directory_path() /
            ("hexhold-level-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(path_);
    fs::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

fs::path ScratchFolder::Copy(const std::string& fixture) const {
    const fs::path target = path_ / fixture;
    fs::copy_file(Fixture(fixture), target, fs::copy_options::overwrite_existing);
    return target;
}

ToolRun RunTool(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    ToolRun run;
    run.status = Run(args, ContentRoot(), out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

}  // namespace leveltool::test
