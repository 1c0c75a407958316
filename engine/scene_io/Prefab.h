#pragma once
// A template (prefab): one object tree, kept as the parsed JSON of its file and built anew for every
// instance, whether placed by a scene file ({"prefab": ...} as an object) or by Instantiate at run time. It
// is an asset: loaded once through Assets::LoadPrefab, owned by the asset database, so components can keep
// `Prefab*` fields. Its file is read and parsed only when a copy is first built: a scene that lists every
// level reads just the one the attempt places.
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
    // The template's root object as written in its file, read on first use. ContentError naming the file
    // when it cannot be read, is not valid JSON or holds no object; a later call tries the file again.
    const nlohmann::json& Root() const;

  private:
    friend class Assets;
    std::string path_;
    mutable nlohmann::json root_;
    mutable bool read_ = false;
};

}  // namespace engine
