// Every template the game ships builds: templates are read and checked only when a copy is first placed, so a
// broken one would otherwise surface only in the attempt that places it. The templates are found in the
// content folder when the test runs: every file of prefabs/ and levels/, and every template a content file
// names.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "BoardFixture.h"
#include "engine/scene_io/Assets.h"
#include "engine/scene_io/PrefabInstantiate.h"

namespace board_test {
namespace {

namespace fs = std::filesystem;

void CollectNamedTemplates(const nlohmann::json& value, std::set<std::string>& found) {
    if (value.is_object()) {
        if (const auto it = value.find("prefab"); it != value.end() && it->is_string()) {
            found.insert(it->get<std::string>());
        }
        for (const auto& item : value.items()) {
            CollectNamedTemplates(item.value(), found);
        }
    } else if (value.is_array()) {
        for (const auto& item : value) {
            CollectNamedTemplates(item, found);
        }
    }
}

std::set<std::string> ShippedTemplates(const fs::path& root) {
    std::set<std::string> found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") {
            continue;
        }
        const fs::path relative = entry.path().lexically_relative(root);
        std::string path = (relative.parent_path() / relative.stem()).generic_string();
        const std::string folder = relative.begin()->string();
        if (folder == "prefabs" || folder == "levels") {
            found.insert(path);
        }
        CollectNamedTemplates(engine::Assets::ReadJson(path), found);
    }
    return found;
}

class ShippedTemplatesTest : public BoardTest {};

TEST_F(ShippedTemplatesTest, EveryShippedTemplateBuilds) {
    StartRuntime(1.0 / 60.0, GameContentRoot());
    const std::set<std::string> templates = ShippedTemplates(GameContentRoot());
    EXPECT_TRUE(templates.count("levels/level_01") == 1 && templates.count("prefabs/hex_cell") == 1);
    for (const std::string& path : templates) {
        SCOPED_TRACE(path);
        EXPECT_NO_THROW(engine::CheckTemplate(*engine::Assets::LoadPrefab(path)));
    }
}

}  // namespace
}  // namespace board_test
