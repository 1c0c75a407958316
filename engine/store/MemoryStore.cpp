/*
 * Keeps each key in an ordered map to a variant of string or int, so a write replaces the value
 * together with its kind and a read checks the kind before returning it. The map's transparent
 * comparator lets lookups take the string_view directly; an owning key string is built only when a
 * new entry goes in.
 */
#include "engine/store/MemoryStore.h"

namespace engine {

bool MemoryStore::HasKey(std::string_view key) const {
    return entries_.find(key) != entries_.end();
}

std::string MemoryStore::GetString(std::string_view key, std::string_view fallback) const {
    const auto it = entries_.find(key);
    if (it != entries_.end()) {
        // Null when the entry holds an int: after SetInt("a", 5), GetString("a", "x") returns "x".
        if (const auto* text = std::get_if<std::string>(&it->second)) {
            return *text;
        }
    }
    return std::string(fallback);
}

void MemoryStore::SetString(std::string_view key, std::string_view value) {
    const auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second = std::string(value);
    } else {
        entries_.emplace(std::string(key), std::string(value));
    }
}

std::int32_t MemoryStore::GetInt(std::string_view key, std::int32_t fallback) const {
    const auto it = entries_.find(key);
    if (it != entries_.end()) {
        if (const auto* number = std::get_if<std::int32_t>(&it->second)) {
            return *number;
        }
    }
    return fallback;
}

void MemoryStore::SetInt(std::string_view key, std::int32_t value) {
    const auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second = value;
    } else {
        entries_.emplace(std::string(key), value);
    }
}

void MemoryStore::DeleteKey(std::string_view key) {
    const auto it = entries_.find(key);
    if (it != entries_.end()) {
        entries_.erase(it);
    }
}

void MemoryStore::DeleteAll() {
    entries_.clear();
}

}  // namespace engine
