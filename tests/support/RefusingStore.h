#pragma once
// An in-memory preference store whose writes can be made to fail as a locked database or a full browser
// storage fails them: while `refuse` is set every write throws StoreError and changes nothing.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/store/MemoryStore.h"
#include "engine/store/StoreError.h"

namespace hexhold_test {

class RefusingStore final : public engine::IPreferenceStore {
  public:
    bool refuse = false;
    // Writes attempted while refusing.
    int refused = 0;
    engine::MemoryStore entries;

    bool HasKey(std::string_view key) const override { return entries.HasKey(key); }
    std::string GetString(std::string_view key, std::string_view fallback) const override {
        return entries.GetString(key, fallback);
    }
    void SetString(std::string_view key, std::string_view value) override {
        Check(key);
        entries.SetString(key, value);
    }
    std::int32_t GetInt(std::string_view key, std::int32_t fallback) const override {
        return entries.GetInt(key, fallback);
    }
    void SetInt(std::string_view key, std::int32_t value) override {
        Check(key);
        entries.SetInt(key, value);
    }
    void DeleteKey(std::string_view key) override {
        Check(key);
        entries.DeleteKey(key);
    }
    void DeleteAll() override {
        Check("");
        entries.DeleteAll();
    }

  private:
    void Check(std::string_view key) {
        if (refuse) {
            ++refused;
            throw engine::StoreError("cannot write '" + std::string(key) + "': database is locked");
        }
    }
};

}  // namespace hexhold_test
