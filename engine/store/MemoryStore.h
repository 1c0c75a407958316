#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

#include "engine/store/PreferenceStore.h"

namespace engine {

// In-memory preference store for tests and the headless runner: nothing outlives the object.
class MemoryStore final : public IPreferenceStore {
  public:
    bool HasKey(std::string_view key) const override;
    std::string GetString(std::string_view key, std::string_view fallback) const override;
    void SetString(std::string_view key, std::string_view value) override;
    std::int32_t GetInt(std::string_view key, std::int32_t fallback) const override;
    void SetInt(std::string_view key, std::int32_t value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    // Number of entries, for tests.
    std::size_t Size() const { return entries_.size(); }

  private:
    using Entry = std::variant<std::string, std::int32_t>;
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace engine
