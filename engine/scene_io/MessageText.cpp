/*
 * Gives JSON values and reference types short names for error messages, so that a large array or
 * object does not flood the text.
 */
#include "engine/scene_io/MessageText.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>
#include <nlohmann/json.hpp>

namespace engine::detail {

std::string ShowJson(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::string: {
            const auto& text = value.get_ref<const std::string&>();
            constexpr std::size_t kLongest = 40;
            if (text.size() > kLongest) {
                // Cut before it is quoted, so the shortened text keeps its closing quote and no
                // escape is split.
                return nlohmann::json(text.substr(0, kLongest)).dump() + "...";
            }
            return value.dump();
        }
        default:
            return value.dump();
    }
}

std::string SlotTypeName(const ReferenceSlot& slot) {
    if (slot.type != nullptr) {
        return slot.type->name;
    }
    int status = 0;
    // The demangler allocates its result with malloc, so free has to release it.
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(slot.typeName, nullptr, nullptr, &status), std::free);
    // A name that cannot be demangled is shown raw.
    return status == 0 && readable ? std::string(readable.get()) : std::string(slot.typeName);
}

}  // namespace engine::detail
