#pragma once
// A template (prefab): one object tree, kept as the parsed JSON of its file and built anew for every
// instance, whether placed by a scene file ({"prefab": ...} as an object) or by Instantiate at run time. It
// is an asset: loaded once through Assets::LoadPrefab, owned by the asset database, so components can keep
// `Prefab*` fields.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"

namespace engine {

class Prefab final : public Object {
    ENGINE_OBJECT(Prefab, Object)

  public:
    Prefab() = default;

    // The content path it was loaded from ("prefabs/hex_cell").
    const std::string& Path() const { return path_; }
    // The template's root object as written in its file.
    const nlohmann::json& Root() const { return root_; }

  private:
    friend class Assets;
    std::string path_;
    nlohmann::json root_;
};

}  // namespace engine
