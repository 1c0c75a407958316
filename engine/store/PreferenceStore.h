#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Key-value preference store: the device's small persistent settings and saves.
// Each key holds exactly one entry, either a string or a 32-bit int; writing a key replaces
// the entry whatever its kind. Reading an absent key, or an entry as the other kind, returns the
// fallback. Keys and values are taken byte for byte (quotes, SQL-looking text, UTF-8 all pass
// unchanged); a key may be empty. Implementations report I/O failures by throwing StoreError.
class IPreferenceStore {
  public:
    virtual ~IPreferenceStore() = default;

    virtual bool HasKey(std::string_view key) const = 0;

    virtual std::string GetString(std::string_view key, std::string_view fallback) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    virtual std::int32_t GetInt(std::string_view key, std::int32_t fallback) const = 0;
    virtual void SetInt(std::string_view key, std::int32_t value) = 0;

    // Deleting an absent key does nothing.
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

  protected:
    IPreferenceStore() = default;
    IPreferenceStore(const IPreferenceStore&) = default;
    IPreferenceStore& operator=(const IPreferenceStore&) = default;
};

}  // namespace engine
