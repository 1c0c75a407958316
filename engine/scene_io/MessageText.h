#pragma once
// Module-private: how values and types are named in content error messages.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Fields.h"

namespace engine::detail {

// `"abc"`, `2.5`, `true`, `null`, `an array`, `an object` (long strings shortened).
std::string ShowJson(const nlohmann::json& value);
// The class a reference field holds: the registered name, or the readable C++ name of an interface.
std::string SlotTypeName(const ReferenceSlot& slot);

}  // namespace engine::detail
