#pragma once
// Finds item configurations by folder: LoadAll("ItemsDemo") loads every asset file below
// <content root>/items/ItemsDemo/ (subfolders included), in the order of their content paths, so the same
// content gives the same order on every platform. The assets stay in the asset database.
#include <string_view>
#include <vector>

namespace Snippets::Items {

class ItemConfig;

class ItemConfigs {
  public:
    ItemConfigs() = delete;

    // The folder of all item configurations, below the content root.
    static constexpr const char* kFolder = "items";

    // engine::ContentError when `path` is no content path or names no folder, or when a file there is not an
    // ItemConfig asset (naming the file).
    static std::vector<ItemConfig*> LoadAll(std::string_view path);
};

}  // namespace Snippets::Items
