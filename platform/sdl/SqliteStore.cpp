#include "platform/sdl/SqliteStore.h"

#include <sqlite3.h>

#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

namespace engine {

namespace {

// A second program holding the write lock (another copy of the game) gets this long to finish.
constexpr int kBusyTimeoutMs = 2000;

// The value column has no declared type, so SQLite keeps each value's storage class as bound:
// TEXT for strings, INTEGER for ints. That storage class is the entry's kind.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

// Resets a statement and drops its bindings however the use of it ends.
class StatementUse {
  public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

  private:
    sqlite3_stmt* statement_;
};

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // SQLITE_TRANSIENT: SQLite copies the bytes, so the view need not outlive the call.
    // An empty view may carry a null pointer, which SQLite would bind as NULL instead of ''.
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(),
                               SQLITE_TRANSIENT, SQLITE_UTF8);
}

std::filesystem::path AbsoluteEnvPath(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return {};
    }
    std::filesystem::path path(value);
    return path.is_absolute() ? path : std::filesystem::path();
}

}  // namespace

std::filesystem::path DefaultDataDirectory() {
    if (auto xdg = AbsoluteEnvPath("XDG_DATA_HOME"); !xdg.empty()) {
        return xdg / "hexhold";
    }
    if (auto home = AbsoluteEnvPath("HOME"); !home.empty()) {
        return home / ".local" / "share" / "hexhold";
    }
    throw StoreError("preferences store: no data folder, neither XDG_DATA_HOME nor HOME is an absolute path");
}

void SqliteStore::DatabaseCloser::operator()(sqlite3* db) const {
    sqlite3_close(db);
}

void SqliteStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteStore::SqliteStore(const std::filesystem::path& folder) : path_(folder / kFileName) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw StoreError("preferences store " + path_.string() +
                         ": cannot create folder: " + error.message());
    }

    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(
        path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    db_.reset(raw);  // sqlite3_open_v2 hands out a handle even on failure; it must be closed.
    if (opened != SQLITE_OK) {
        if (!db_) {
            throw StoreError("preferences store " + path_.string() + ": cannot open: out of memory");
        }
        Fail("cannot open");
    }
    sqlite3_extended_result_codes(db_.get(), 1);
    sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);

    // The journal mode is answered as a row. A file system that refuses WAL keeps the rollback
    // journal, which is just as atomic and, with synchronous=FULL, just as durable.
    Execute("PRAGMA journal_mode=WAL", "cannot set the journal mode");
    Execute("PRAGMA synchronous=FULL", "cannot set synchronous mode");
    Execute(kSchema, "cannot create the table");

    select_ = Prepare("SELECT value FROM preferences WHERE key = ?1");
    upsert_ = Prepare(
        "INSERT INTO preferences (key, value) VALUES (?1, ?2) "
        "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    delete_ = Prepare("DELETE FROM preferences WHERE key = ?1");
    deleteAll_ = Prepare("DELETE FROM preferences");
}

SqliteStore::~SqliteStore() = default;

void SqliteStore::Fail(const char* action) const {
    throw StoreError("preferences store " + path_.string() + ": " + action + ": " +
                     sqlite3_errmsg(db_.get()));
}

void SqliteStore::Execute(const char* sql, const char* action) {
    Statement statement = Prepare(sql);
    int step = SQLITE_ROW;
    while (step == SQLITE_ROW) {
        step = sqlite3_step(statement.get());
    }
    if (step != SQLITE_DONE) {
        Fail(action);
    }
}

SqliteStore::Statement SqliteStore::Prepare(const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
        Fail("cannot prepare a statement");
    }
    return Statement(raw);
}

void SqliteStore::RunWrite(sqlite3_stmt* statement, const char* action) {
    // The caller made the bindings and holds the StatementUse that resets the statement.
    if (sqlite3_step(statement) != SQLITE_DONE) {
        Fail(action);
    }
}

bool SqliteStore::Find(std::string_view key) const {
    if (BindText(select_.get(), 1, key) != SQLITE_OK) {
        Fail("cannot read");
    }
    const int step = sqlite3_step(select_.get());
    if (step != SQLITE_ROW && step != SQLITE_DONE) {
        Fail("cannot read");
    }
    return step == SQLITE_ROW;
}

bool SqliteStore::HasKey(std::string_view key) const {
    StatementUse use(select_.get());
    return Find(key);
}

std::string SqliteStore::GetString(std::string_view key, std::string_view fallback) const {
    StatementUse use(select_.get());
    if (!Find(key) || sqlite3_column_type(select_.get(), 0) != SQLITE_TEXT) {
        return std::string(fallback);
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_.get(), 0));
    if (text == nullptr) {
        Fail("cannot read");  // Only running out of memory leaves a TEXT value without bytes.
    }
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(select_.get(), 0)));
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    StatementUse use(upsert_.get());
    if (BindText(upsert_.get(), 1, key) != SQLITE_OK || BindText(upsert_.get(), 2, value) != SQLITE_OK) {
        Fail("cannot write");
    }
    RunWrite(upsert_.get(), "cannot write");
}

std::int32_t SqliteStore::GetInt(std::string_view key, std::int32_t fallback) const {
    StatementUse use(select_.get());
    if (!Find(key) || sqlite3_column_type(select_.get(), 0) != SQLITE_INTEGER) {
        return fallback;
    }
    const sqlite3_int64 value = sqlite3_column_int64(select_.get(), 0);
    // Only SetInt writes integers, but the file may have been edited by hand.
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return fallback;
    }
    return static_cast<std::int32_t>(value);
}

void SqliteStore::SetInt(std::string_view key, std::int32_t value) {
    StatementUse use(upsert_.get());
    if (BindText(upsert_.get(), 1, key) != SQLITE_OK ||
        sqlite3_bind_int64(upsert_.get(), 2, value) != SQLITE_OK) {
        Fail("cannot write");
    }
    RunWrite(upsert_.get(), "cannot write");
}

void SqliteStore::DeleteKey(std::string_view key) {
    StatementUse use(delete_.get());
    if (BindText(delete_.get(), 1, key) != SQLITE_OK) {
        Fail("cannot delete");
    }
    RunWrite(delete_.get(), "cannot delete");
}

void SqliteStore::DeleteAll() {
    StatementUse use(deleteAll_.get());
    RunWrite(deleteAll_.get(), "cannot delete all");
}

}  // namespace engine
