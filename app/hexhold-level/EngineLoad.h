#pragma once
// Loading a level the way the game does: the template is read and checked by the engine's content loader
// (every component class, field name, value and reference), and one copy is placed in a scratch scene, which
// runs the Awake of every cell (neighbours found through the physics query). A level file outside the content
// folder is loaded from a temporary folder that shows the content folder's files beside it, so its
// `prefabs/hex_cell` and other paths resolve as they will in the game.
#include <filesystem>
#include <functional>
#include <string>

namespace engine {
class GameObject;
}

namespace leveltool {

struct EngineLoadResult {
    bool loaded = false;
    // When not loaded: the content file that failed (as the engine names it: "prefabs/hex_cell.json", or the
    // level file itself), the JSON path inside it and what was wrong.
    std::string file;
    std::string location;
    std::string detail;
    // The failing file is the level itself.
    bool inLevel = false;
};

// `inspect`, when given, sees the placed copy before the scratch scene is dropped. The load works on the
// engine's shared asset cache and content folder: every cached asset is dropped before and after, and the
// content folder and active scene are restored.
EngineLoadResult LoadThroughEngine(const std::filesystem::path& levelFile,
                                   const std::filesystem::path& contentRoot,
                                   const std::function<void(engine::GameObject&)>& inspect = {});

}  // namespace leveltool
