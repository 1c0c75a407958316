#pragma once
// A fresh, uniquely named folder under the system temp folder, removed with everything in it at scope exit.
// For tests and benchmarks that write files (stores, analytics, generated content).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace hexhold_test {

class TempFolder {
  public:
    // `prefix` starts the folder's name, so a leftover folder tells which suite made it.
    explicit TempFolder(const std::string& prefix = "hexhold-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temp folder from " + pattern);
        }
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace hexhold_test
