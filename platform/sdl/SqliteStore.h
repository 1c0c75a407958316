#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/store/PreferenceStore.h"
#include "engine/store/StoreError.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The desktop data folder: $XDG_DATA_HOME/hexhold, else $HOME/.local/share/hexhold. A relative or
// empty XDG_DATA_HOME is ignored, as the XDG rules ask. Throws StoreError when neither gives a folder.
std::filesystem::path DefaultDataDirectory();

// Preference store in one SQLite file, `preferences.sqlite3` in the given folder (created when
// missing). Every write is one statement in its own transaction, committed through the WAL with
// synchronous=FULL: when a setter returns the entry is on disk, and a crash at any moment leaves
// each entry either old or new, never torn. Opening, reading or writing failures throw StoreError
// carrying the file path and SQLite's message. One object per file, used by one thread at a time (it may be
// opened on one and used on another); not for the browser.
class SqliteStore final : public IPreferenceStore {
  public:
    static constexpr const char* kFileName = "preferences.sqlite3";

    explicit SqliteStore(const std::filesystem::path& folder = DefaultDataDirectory());
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    const std::filesystem::path& FilePath() const { return path_; }

    bool HasKey(std::string_view key) const override;
    std::string GetString(std::string_view key, std::string_view fallback) const override;
    void SetString(std::string_view key, std::string_view value) override;
    std::int32_t GetInt(std::string_view key, std::int32_t fallback) const override;
    void SetInt(std::string_view key, std::int32_t value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

  private:
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    [[noreturn]] void Fail(const char* action) const;
    void Execute(const char* sql, const char* action);
    Statement Prepare(const char* sql);
    void RunWrite(sqlite3_stmt* statement, const char* action);
    // Steps the lookup of `key`; true when select_ now stands on its row. The caller resets it.
    bool Find(std::string_view key) const;

    std::filesystem::path path_;
    // Declared before the statements so that they are finalized before the connection closes.
    std::unique_ptr<sqlite3, DatabaseCloser> db_;
    Statement select_;
    Statement upsert_;
    Statement delete_;
    Statement deleteAll_;
};

}  // namespace engine
