/*
 * Turns a folder name into loaded item configurations: it checks the path, walks the folder tree
 * for .json files, makes a content path of each, sorts these and loads them in that order. Listing
 * is complete before the first load, so a folder that cannot be read fails with nothing loaded.
 */
#include "snippets/items/ItemConfigs.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/scene_io/Assets.h"
#include "engine/scene_io/ContentError.h"
#include "snippets/items/ItemConfig.h"

namespace Snippets::Items {

std::vector<ItemConfig*> ItemConfigs::LoadAll(std::string_view path) {
    const std::string folderPath = std::string(kFolder) + "/" + std::string(path);
    if (!engine::Assets::IsContentPath(folderPath)) {
        throw engine::ContentError(folderPath, "", "not a content path of a folder of item configurations");
    }
    const std::filesystem::path folder = engine::Assets::ContentRoot() / folderPath;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        throw engine::ContentError(folderPath, "", "no folder of item configurations at " + folder.string());
    }
    std::vector<std::string> paths;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error) || it->path().extension() != ".json") {
            continue;
        }
        std::filesystem::path relative = std::filesystem::relative(it->path(), engine::Assets::ContentRoot());
        // The content path is relative to the root and has no extension: <content
        // root>/items/ItemsDemo/Stone.json becomes "items/ItemsDemo/Stone", with forward slashes
        // on every platform.
        relative.replace_extension();
        paths.push_back(relative.generic_string());
    }
    if (error) {
        throw engine::ContentError(folderPath, "", "cannot list the folder: " + error.message());
    }
    // Directory iteration has no specified order; only this sort makes the result repeatable.
    std::sort(paths.begin(), paths.end());
    std::vector<ItemConfig*> configs;
    configs.reserve(paths.size());
    for (const std::string& asset : paths) {
        configs.push_back(engine::Assets::Load<ItemConfig>(asset));
    }
    return configs;
}

}  // namespace Snippets::Items
