// What only the SQLite back end has: its file, its data folder, and its failures.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "platform/sdl/SqliteStore.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

::testing::AssertionResult Mentions(const StoreError& error, const std::string& part) {
    // Returns an AssertionResult instead of a bool so that a failed check prints the whole error
    // message and the part that was looked for.
    if (std::string(error.what()).find(part) != std::string::npos) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << '"' << error.what() << "\" does not mention \"" << part << '"';
}

// A raw connection beside the store, to look at the file the way another program would.
class RawConnection {
  public:
    // Opened without SQLITE_OPEN_CREATE, so a missing store file is a failure and not a new empty
    // database. EXPECT is used because GoogleTest's fatal assertions cannot be used in a
    // constructor.
    explicit RawConnection(const std::filesystem::path& file) {
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    }
    ~RawConnection() { sqlite3_close(db_); }
    // The destructor closes the handle, so a copy would close the same one twice.
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // Gives the first column of the first row as text, or an empty string when the statement does
    // not compile or yields no row.
    std::string QueryText(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        std::string result;
        if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            // The text belongs to the statement, so it has to be copied into the result before
            // sqlite3_finalize releases it.
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
        return result;
    }
    int Execute(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

  private:
    sqlite3* db_ = nullptr;
};

TEST(SqliteStoreTest, CreatesMissingFoldersAndUsesAWriteAheadLog) {
    hexhold_test::TempFolder temp;
    // Two levels are missing, so creating just the last folder would not be enough.
    const auto folder = temp.Path() / "deep" / "er";
    {
        SqliteStore store(folder);
        EXPECT_EQ(store.FilePath(), folder / "preferences.sqlite3");
        store.SetInt("level", 4);
    }
    ASSERT_TRUE(std::filesystem::is_regular_file(folder / "preferences.sqlite3"));
    RawConnection raw(folder / "preferences.sqlite3");
    // WAL mode is recorded in the database file itself, so a new connection sees it even though
    // the store has been closed.
    EXPECT_EQ(raw.QueryText("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(raw.QueryText("SELECT typeof(value) FROM preferences WHERE key = 'level'"), "integer");
}

TEST(SqliteStoreTest, IntegerOutsideThirtyTwoBitsReadsAsFallback) {
    hexhold_test::TempFolder temp;
    SqliteStore store(temp.Path());
    store.SetInt("money", 1);
    RawConnection raw(store.FilePath());
    // SQLite integers hold up to 64 bits, so another program can store 4294967296, which is 2 to
    // the power of 32. Cutting it to 32 bits would give 0; the store must return the fallback -5
    // instead.
    ASSERT_EQ(raw.Execute("UPDATE preferences SET value = 4294967296 WHERE key = 'money'"), SQLITE_OK);
    EXPECT_EQ(store.GetInt("money", -5), -5);
}

TEST(SqliteStoreTest, OpenFailuresNameTheFileAndTheReason) {
    hexhold_test::TempFolder temp;
    {
        // The folder to create is an ordinary file.
        std::ofstream(temp.Path() / "taken") << "x";
        // Written as try and catch instead of EXPECT_THROW because the message of the exception is
        // checked as well.
        try {
            SqliteStore store(temp.Path() / "taken");
            FAIL() << "opened a store below a file";
        } catch (const StoreError& error) {
            EXPECT_TRUE(Mentions(error, (temp.Path() / "taken").string()));
        }
    }
    {
        // The store file exists but is not a database.
        const auto folder = temp.Path() / "garbage";
        std::filesystem::create_directories(folder);
        // The temporary stream closes at the end of this statement, so all 4096 bytes are in the
        // file before the store opens it. They lack the header that SQLite expects at the start.
        std::ofstream(folder / "preferences.sqlite3") << std::string(4096, 'G');
        try {
            SqliteStore store(folder);
            FAIL() << "opened a file that is not a database";
        } catch (const StoreError& error) {
            EXPECT_TRUE(Mentions(error, (folder / "preferences.sqlite3").string()));
            EXPECT_TRUE(Mentions(error, "not a database"));
        }
    }
}

TEST(SqliteStoreTest, WriteThatCannotCommitThrowsAndKeepsTheOldValue) {
    hexhold_test::TempFolder temp;
    SqliteStore store(temp.Path());
    store.SetString("saveKey", "old");
    {
        RawConnection other(store.FilePath());
        // IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first write and
        // leave the store free to commit.
        ASSERT_EQ(other.Execute("BEGIN IMMEDIATE"), SQLITE_OK);  // Another program holds the write lock.
        try {
            store.SetString("saveKey", "new");
            FAIL() << "a write was reported as done while the file was locked";
        } catch (const StoreError& error) {
            EXPECT_TRUE(Mentions(error, store.FilePath().string()));
            EXPECT_TRUE(Mentions(error, "locked"));
        }
        EXPECT_EQ(store.GetString("saveKey", ""), "old");  // Readers are not blocked in WAL mode.
        // Ends the transaction and frees the write lock, which the last write of this test needs.
        other.Execute("ROLLBACK");
    }
    store.SetString("saveKey", "new");  // The store recovers once the lock is gone.
    EXPECT_EQ(store.GetString("saveKey", ""), "new");
}

// Sets or clears environment variables for one test and puts them back afterwards.
class ScopedEnv {
  public:
    // Only the pointer to the name is kept, so the name must outlive this object; the callers pass
    // string literals. The old value is copied before Apply runs, because changing the environment
    // may invalidate what getenv returned.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        Apply(value);
    }
    // An empty optional means that the variable was not set before, so it is removed again. A
    // variable that was set to an empty string gets that empty string back.
    ~ScopedEnv() { Apply(old_ ? old_->c_str() : nullptr); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    void Apply(const char* value) {
        if (value != nullptr) {
            setenv(name_, value, 1);
        } else {
            unsetenv(name_);
        }
    }
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SqliteStoreTest, DefaultDataDirectoryFollowsXdgThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;  // nullptr: no usable folder.
    };
    // An absolute XDG_DATA_HOME wins. When it is unset, empty or relative, an absolute HOME with
    // .local/share is used, and if that fails too there is no folder and the call must throw.
    const Case cases[] = {
        {"/data/xdg", "/home/p", "/data/xdg/hexhold"},
        {nullptr, "/home/p", "/home/p/.local/share/hexhold"},
        {"", "/home/p", "/home/p/.local/share/hexhold"},
        {"relative/xdg", "/home/p", "/home/p/.local/share/hexhold"},
        {nullptr, nullptr, nullptr},
        {"relative", "also/relative", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.xdg ? c.xdg : "(unset)") +
                     " HOME=" + (c.home ? c.home : "(unset)"));
        // Both guards end with each pass of the loop, so every case starts from the original
        // environment and not from the values of the case before it.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        if (c.expected != nullptr) {
            EXPECT_EQ(DefaultDataDirectory(), std::filesystem::path(c.expected));
        } else {
            EXPECT_THROW(DefaultDataDirectory(), StoreError);
        }
    }
}

TEST(SqliteStoreTest, DefaultConstructorOpensTheDefaultFolder) {
    hexhold_test::TempFolder temp;
    // Declared after the folder, so the variable is restored before the folder it points to is
    // removed.
    ScopedEnv xdg("XDG_DATA_HOME", temp.Path().c_str());
    {
        SqliteStore store;
        store.SetString("k", "v");
        EXPECT_EQ(store.FilePath(), temp.Path() / "hexhold" / "preferences.sqlite3");
    }
    // Opens the folder by its explicit path after the first store has closed. Finding "v" shows
    // that the default constructor wrote to this same file.
    EXPECT_EQ(SqliteStore(temp.Path() / "hexhold").GetString("k", ""), "v");
}

}  // namespace
}  // namespace engine
