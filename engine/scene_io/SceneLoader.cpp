/*
 * Loads a scene from a path, from text or from a parsed document, with the first two ending in
 * LoadSceneJson.
 */
#include "engine/scene_io/SceneLoader.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene_io/Assets.h"
#include "engine/scene_io/ContentBuilder.h"

namespace engine {

void LoadSceneFile(Scene& scene, std::string_view path) {
    LoadSceneJson(scene, Assets::ReadJson(path), std::string(path) + ".json");
}

void LoadSceneJson(Scene& scene, const nlohmann::json& document, std::string_view file) {
    Scene::BuildScope scope(scene);
    detail::ContentBuilder builder(scene, detail::ContentBuilder::Mode::kBuild);
    builder.BuildScene(document, file);
    // Must follow the whole build, since a reference may point to an object later in the file, and
    // precede Commit, which runs Awake.
    builder.ResolveReferences();
    scope.Commit();
}

void LoadSceneString(Scene& scene, std::string_view text, std::string_view file) {
    LoadSceneJson(scene, Assets::ParseJson(text, file), file);
}

}  // namespace engine
