#pragma once
// InitLevel on a level file. The level is loaded and placed through the engine, the level's own authoring
// command LevelComponent::InitLevel runs on the copy (one new entry, defaults and all, per opponent present,
// in the order of each opponent's first cell; earlier entries and their tuning dropped), and the new list is
// written back into the file's LevelComponent. Nothing else in the file changes.
#include <filesystem>
#include <string>
#include <vector>

#include "app/hexhold-level/LevelDocument.h"
#include "model/LevelSettings.h"

namespace leveltool {

// One LevelSettings entry as a level file writes it: designer fields only, in declaration order.
Json SettingsJson(LevelSettings& settings);
// A new entry for `enemy`, every other field at its default.
Json DefaultSettingsEntry(const std::string& enemy);

struct InitResult {
    // Empty on success; otherwise why the file was left alone.
    std::string error;
    // The opponents the new list holds, in order.
    std::vector<std::string> opponents;
};

// Runs InitLevel on the level in `file` and puts the result into `document` (the file's parsed text).
InitResult InitLevelSettings(const std::filesystem::path& file, const std::filesystem::path& contentRoot,
                             Json& document, const LevelView& view);

}  // namespace leveltool
