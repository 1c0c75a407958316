#pragma once
// Reads designer fields from JSON into any engine::Object through its Describe, so no class needs loader
// code. A JSON object gives values by field name; a missing field keeps its default. Errors (ContentError,
// naming the file, the JSON path and what was expected): a key that is no field, a value of the wrong kind,
// an unknown enum name, an int outside 32 bits, a kRuntime field given in a file.
//
// Values: bool; int (whole numbers); float (any number); string; vectors as [x, y(, z, w)]; four-float fields
// (colours) also as "#rrggbb" / "#rrggbbaa"; enums by name; lists as arrays; records as objects; references
// as
// {"asset": "config/x"}, {"prefab": "prefabs/x"}, {"ref": "/Path", "component": "Class"} or null.
//
// Layers: a template instance overrides some fields of the template's values. Several layers are read as one:
// the last layer that has a field gives its value; records are merged key by key; lists are replaced whole.
// Every field is written once, so reference slots handed out stay valid.
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Fields.h"
#include "engine/scene_io/JsonPath.h"

namespace engine {

// One JSON object giving field values, and where it comes from.
struct JsonLayer {
    const nlohmann::json* object = nullptr;
    // Names the file in error messages; must outlive the read.
    std::string_view file;
    // Where `object` sits inside its file.
    JsonPath path;
    // Handed unchanged to the reference sink: lets a scene loader know which file's paths a reference uses.
    const void* context = nullptr;
    // A key of `object` that is not a field (the "type" of a component entry).
    std::string_view skipKey;
};

// A {"ref": path[, "component": class]} met while reading; the object may not exist yet.
struct ObjectRef {
    std::string_view path;
    // Empty: the object itself, or the first of its components the field accepts.
    std::string_view component;
};

// Receives object references, which only a scene or template build can resolve (after all objects exist).
class ObjectReferenceSink {
  public:
    virtual ~ObjectReferenceSink() = default;
    // `slot` stays valid until the build ends; `where` is the JSON path of the reference in `layer.file`.
    virtual void Defer(const ReferenceSlot& slot, const ObjectRef& ref, const JsonLayer& layer,
                       const JsonPath& where) = 0;
};

class JsonFieldReader {
  public:
    // Without a sink, {"ref": ...} is an error (asset files can refer only to assets and templates).
    explicit JsonFieldReader(ObjectReferenceSink* sink = nullptr) : sink_(sink) {}

    void Read(Object& target, const nlohmann::json& object, std::string_view file,
              const JsonPath& path = JsonPath()) const;
    void Read(Object& target, const std::vector<JsonLayer>& layers) const;

  private:
    ObjectReferenceSink* sink_;
};

}  // namespace engine
