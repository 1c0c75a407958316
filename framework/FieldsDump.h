#pragma once
// A plain-text view of an object's designer fields, one "name: value" line per field (nested records and list
// elements indented), for the data inspectors and for logs.
#include <string>

#include "engine/core/Object.h"

namespace Vantor::Tools {

std::string DumpFields(engine::Object& object);

}  // namespace Vantor::Tools
