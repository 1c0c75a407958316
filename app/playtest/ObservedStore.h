#pragma once
// The headless runs' preference store: entries in memory, as a device would hold them, plus what a report
// needs to show — every entry, and how many times the player record has been written.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

#include "engine/store/PreferenceStore.h"

namespace playtest {

class ObservedStore final : public engine::IPreferenceStore {
  public:
    using Entry = std::variant<std::string, std::int32_t>;

    // Writes of this key are counted as saves.
    explicit ObservedStore(std::string saveKey) : saveKey_(std::move(saveKey)) {}

    bool HasKey(std::string_view key) const override;
    std::string GetString(std::string_view key, std::string_view fallback) const override;
    void SetString(std::string_view key, std::string_view value) override;
    std::int32_t GetInt(std::string_view key, std::int32_t fallback) const override;
    void SetInt(std::string_view key, std::int32_t value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    // Sorted by key.
    const std::map<std::string, Entry, std::less<>>& Entries() const { return entries_; }
    int Saves() const { return saves_; }
    // Entries planted before a run are not the game's saves.
    void ResetSaves() { saves_ = 0; }

  private:
    std::string saveKey_;
    std::map<std::string, Entry, std::less<>> entries_;
    int saves_ = 0;
};

}  // namespace playtest
