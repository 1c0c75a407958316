#pragma once
// The browser's preference store: the page's localStorage, in this game's namespace ("hexhold." keys, kinds
// kept apart by a prefix, see WebStorageCodec.h). Every write goes to localStorage at once, which the browser
// keeps across reloads and restarts. A write the browser refuses (storage full) throws StoreError; an entry
// that is damaged (edited by hand, written by something else) is reported once through the log and reads as
// absent, so the caller gets its fallback. DeleteAll removes this game's entries only.
#include <set>
#include <string>

#include "engine/store/PreferenceStore.h"

namespace platform {

class WebStore final : public engine::IPreferenceStore {
  public:
    // Throws StoreError when the page may not use localStorage (disabled storage, some private modes).
    WebStore();

    bool HasKey(std::string_view key) const override;
    std::string GetString(std::string_view key, std::string_view fallback) const override;
    void SetString(std::string_view key, std::string_view value) override;
    std::int32_t GetInt(std::string_view key, std::int32_t fallback) const override;
    void SetInt(std::string_view key, std::int32_t value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

  private:
    struct Read;
    Read ReadEntry(std::string_view key) const;
    void Write(std::string_view key, const std::string& encoded);

    mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace platform
