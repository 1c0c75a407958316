#pragma once
// Copies the designer fields of one object onto another of the same class, through their field descriptions.
// References are passed through `remap`, so a copied subtree can point into itself. Run-time fields are not
// copied.
#include <functional>

#include "engine/core/Object.h"

namespace engine {

using ReferenceRemap = std::function<Object*(Object*)>;

void CopyFields(Object& from, Object& to, const ReferenceRemap& remap);

}  // namespace engine
