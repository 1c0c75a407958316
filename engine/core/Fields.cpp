/*
 * Looks up enum entries by linear search in declaration order, so with duplicates the first match
 * wins; an unknown value or name gives null or nullopt.
 */
#include "engine/core/Fields.h"

namespace engine {

const char* EnumInfo::NameOf(std::int32_t value) const {
    for (const auto& [name, v] : values) {
        if (v == value) {
            return name.c_str();
        }
    }
    return nullptr;
}

std::optional<std::int32_t> EnumInfo::ValueOf(std::string_view name) const {
    for (const auto& [n, v] : values) {
        if (n == name) {
            return v;
        }
    }
    return std::nullopt;
}

}  // namespace engine
