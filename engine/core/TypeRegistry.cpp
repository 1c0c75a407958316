/*
 * Keeps one process-wide map from type name to type description, filled by the initializers that
 * ENGINE_REGISTER defines and read by name or as a sorted list.
 */
#include <algorithm>
#include <map>
#include <stdexcept>

#include "engine/core/TypeInfo.h"

namespace engine {

namespace {
std::map<std::string, const TypeInfo*, std::less<>>& Types() {
    // Built on first use, so registrations that run during static initialization in other source
    // files find the map ready whatever their order.
    static std::map<std::string, const TypeInfo*, std::less<>> types;
    return types;
}
}  // namespace

void TypeRegistry::Register(const TypeInfo& info) {
    auto [it, inserted] = Types().emplace(info.name, &info);
    if (!inserted && it->second != &info) {
        throw std::logic_error("type registered twice under one name: " + info.name);
    }
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> all;
    all.reserve(Types().size());
    for (const auto& [name, info] : Types()) {
        all.push_back(info);
    }
    return all;
}

}  // namespace engine
