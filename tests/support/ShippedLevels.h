#pragma once
// The levels the game ships: content paths ("levels/level_01", ...) of every JSON file in content/levels,
// sorted. Suites that walk every level take the list from here, so a new level is checked everywhere at once.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace hexhold_test {

inline std::vector<std::string> ShippedLevels() {
    namespace fs = std::filesystem;
    std::vector<std::string> levels;
    const fs::path folder = fs::path(HEXHOLD_SOURCE_DIR) / "content" / "levels";
    if (!fs::is_directory(folder)) {
        return levels;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            levels.push_back("levels/" + entry.path().stem().string());
        }
    }
    std::sort(levels.begin(), levels.end());
    return levels;
}

}  // namespace hexhold_test
