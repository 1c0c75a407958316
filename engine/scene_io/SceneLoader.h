#pragma once
// Builds the objects of a scene file into a scene, beside whatever it already holds (SceneManager replaces
// scenes; these add). Everything is created inside one BuildScope, pre-order, so creation order is hierarchy
// order; references are resolved once every object exists; then the build commits: attach, then Awake in
// hierarchy order. On any error nothing of the file stays in the scene: a content error throws ContentError,
// an Awake that throws rolls the build back and throws BuildError naming the object and class.
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Scene.h"

namespace engine {

// A content path ("scenes/demo"), read from the content root.
void LoadSceneFile(Scene& scene, std::string_view path);
// An already parsed document; `file` names it in errors.
void LoadSceneJson(Scene& scene, const nlohmann::json& document, std::string_view file);
// JSON text; `file` names it in errors.
void LoadSceneString(Scene& scene, std::string_view text, std::string_view file);

}  // namespace engine
