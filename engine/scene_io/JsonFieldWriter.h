#pragma once
// Writes the designer fields of an object as JSON in the form JsonFieldReader reads (for tools, inspectors
// and saving authored content). Floats are written with the fewest digits that read back to the same float.
// References: {"ref": path} for objects and Transforms, {"ref": path, "component": "Class"} for other
// components (the first of that class on the object is what reads back), {"asset": path}, {"prefab": path},
// null. A reference that no path can express (an object outside any scene, an asset made in code, an object
// hidden behind a same-named sibling) throws std::invalid_argument rather than writing something else.
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"

namespace engine {

class JsonFieldWriter {
  public:
    struct Options {
        // References to this object or its descendants are written relative to it ("." for itself), as inside
        // a template file; others stay absolute.
        const GameObject* relativeTo = nullptr;
        // Also write kRuntime fields (for inspectors; such output does not load back).
        bool includeRuntime = false;
    };

    JsonFieldWriter() = default;
    explicit JsonFieldWriter(Options options) : options_(options) {}

    // The object's fields.
    nlohmann::json Write(Object& object) const;
    // A scene-file object: name, active, tag, pose, components with their fields, children (recursively).
    nlohmann::json WriteObject(GameObject& object) const;

  private:
    Options options_;
};

}  // namespace engine
