#pragma once
// Shared helpers of the level tool's tests: where the content and the fixtures are, a scratch folder, and the
// tool's command line run in-process.
#include <filesystem>
#include <string>
#include <vector>

#include "app/hexhold-level/LevelJson.h"
#include "support/TempFolder.h"

namespace leveltool::test {

std::filesystem::path ContentRoot();
// tests/fixtures/levels/<name>
std::filesystem::path Fixture(const std::string& name);

std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, const std::string& text);
Json ReadJsonFile(const std::filesystem::path& file);

// A folder of its own for one test, removed afterwards.
class ScratchFolder {
  public:
    ScratchFolder();
    const std::filesystem::path& Path() const { return folder_.Path(); }
    // A copy of a fixture in this folder.
    std::filesystem::path Copy(const std::string& fixture) const;

  private:
    hexhold_test::TempFolder folder_;
};

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// `hexhold-level <args>` with the repository's content folder as the built-in one.
ToolRun RunTool(const std::vector<std::string>& args);

}  // namespace leveltool::test
