/*
 * Holds preferences in a sorted map whose entries are either a string or an int, and counts the
 * writes to one chosen key. The getters give the fallback both for a missing key and for an entry
 * of the other kind, which GameStoreEntries relies on to find out the kind. Deleting entries
 * leaves the save count as it is.
 */
#include "app/playtest/ObservedStore.h"

namespace playtest {

bool ObservedStore::HasKey(std::string_view key) const {
    return entries_.find(key) != entries_.end();
}

std::string ObservedStore::GetString(std::string_view key, std::string_view fallback) const {
    const auto it = entries_.find(key);
    if (it == entries_.end() || !std::holds_alternative<std::string>(it->second)) {
        return std::string(fallback);
    }
    return std::get<std::string>(it->second);
}

void ObservedStore::SetString(std::string_view key, std::string_view value) {
    // A write replaces the old entry whatever its kind, so a key can change from int to string.
    entries_[std::string(key)] = std::string(value);
    if (key == saveKey_) {
        ++saves_;
    }
}

std::int32_t ObservedStore::GetInt(std::string_view key, std::int32_t fallback) const {
    const auto it = entries_.find(key);
    if (it == entries_.end() || !std::holds_alternative<std::int32_t>(it->second)) {
        return fallback;
    }
    return std::get<std::int32_t>(it->second);
}

void ObservedStore::SetInt(std::string_view key, std::int32_t value) {
    entries_[std::string(key)] = value;
    if (key == saveKey_) {
        ++saves_;
    }
}

void ObservedStore::DeleteKey(std::string_view key) {
    const auto it = entries_.find(key);
    if (it != entries_.end()) {
        entries_.erase(it);
    }
}

void ObservedStore::DeleteAll() {
    entries_.clear();
}

}  // namespace playtest
