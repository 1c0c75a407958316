// One suite for every preference store back end: whatever the platform, the game sees the same store.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/store/MemoryStore.h"
#include "platform/sdl/SqliteStore.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

// The back ends share no base class. The fixture needs only a default constructor, Store() and
// Reopen(), so a new back end joins the suite by offering these and being added to Backends.
struct MemoryBackend {
    std::unique_ptr<MemoryStore> store = std::make_unique<MemoryStore>();
    IPreferenceStore& Store() { return *store; }
    void Reopen() {}  // Nothing to reopen: the entries live as long as the object.
};

// The folder must stay declared before the store: the store's initialiser reads its path, and
// members are destroyed in reverse order, so the store goes before its folder does.
struct SqliteBackend {
    hexhold_test::TempFolder folder;
    std::unique_ptr<SqliteStore> store = std::make_unique<SqliteStore>(folder.Path());
    IPreferenceStore& Store() { return *store; }
    void Reopen() {
        // Without this reset, make_unique would open the new store while the old one still
        // existed, since the assignment destroys the old object last. A reopen has to read what a
        // closed store left behind.
        store.reset();
        store = std::make_unique<SqliteStore>(folder.Path());
    }
};

// GoogleTest builds a new fixture for each test, so every test starts with its own back end and no
// entries from another one.
template <class Backend>
class PreferenceStoreTest : public ::testing::Test {
  protected:
    IPreferenceStore& Store() { return backend_.Store(); }
    void Reopen() { backend_.Reopen(); }

  private:
    Backend backend_;
};

using Backends = ::testing::Types<MemoryBackend, SqliteBackend>;
class BackendNames {
  public:
    // GoogleTest calls this with the type and its index to label the suite. Whatever is not
    // MemoryBackend is labelled "Sqlite", so a third back end needs its own case here.
    template <class T>
    static std::string GetName(int) {
        return std::is_same_v<T, MemoryBackend> ? "Memory" : "Sqlite";
    }
};
TYPED_TEST_SUITE(PreferenceStoreTest, Backends, BackendNames);

TYPED_TEST(PreferenceStoreTest, AbsentKeyGivesTheFallback) {
    // The explicit this-> is required in these tests: the fixture is a base class that depends on
    // a template parameter, so a bare Store() would not be looked up there.
    IPreferenceStore& store = this->Store();
    EXPECT_FALSE(store.HasKey("level"));
    EXPECT_EQ(store.GetString("level", "none"), "none");
    EXPECT_EQ(store.GetInt("level", -7), -7);
}

TYPED_TEST(PreferenceStoreTest, EntryHasOneKindAndTheOtherKindReadsAsFallback) {
    IPreferenceStore& store = this->Store();
    store.SetString("name", "12");  // Text that looks like a number stays text.
    store.SetInt("money", 12);
    EXPECT_TRUE(store.HasKey("name"));
    EXPECT_TRUE(store.HasKey("money"));
    EXPECT_EQ(store.GetString("name", "x"), "12");
    EXPECT_EQ(store.GetInt("name", -1), -1);
    EXPECT_EQ(store.GetInt("money", -1), 12);
    EXPECT_EQ(store.GetString("money", "x"), "x");

    // Writing the other kind replaces the entry and its kind.
    store.SetInt("name", 3);
    store.SetString("money", "lots");
    EXPECT_EQ(store.GetInt("name", -1), 3);
    EXPECT_EQ(store.GetString("name", "x"), "x");
    EXPECT_EQ(store.GetString("money", "x"), "lots");
    EXPECT_EQ(store.GetInt("money", -1), -1);
}

TYPED_TEST(PreferenceStoreTest, OverwriteKeepsTheLatestValue) {
    IPreferenceStore& store = this->Store();
    // Covers both ends of the 32-bit range. The fallback 7 is not among the values, so a lost
    // entry cannot pass for a stored one.
    for (std::int32_t value : {0, -1, INT32_MIN, INT32_MAX, 42}) {
        store.SetInt("count", value);
        EXPECT_EQ(store.GetInt("count", 7), value);
    }
    store.SetString("text", "first");
    store.SetString("text", "");
    // An empty string is an entry, not an absence.
    EXPECT_TRUE(store.HasKey("text"));
    EXPECT_EQ(store.GetString("text", "fallback"), "");
}

TYPED_TEST(PreferenceStoreTest, DeleteKeyAndDeleteAll) {
    IPreferenceStore& store = this->Store();
    store.SetString("a", "1");
    store.SetInt("b", 2);
    store.SetString("c", "3");

    store.DeleteKey("a");
    // Deleting a key that does not exist must do nothing; an exception here would fail the test.
    store.DeleteKey("never-written");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetString("a", "gone"), "gone");
    EXPECT_EQ(store.GetInt("b", 0), 2);

    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));
    store.SetInt("b", 5);  // Still usable after clearing.
    EXPECT_EQ(store.GetInt("b", 0), 5);
}

TYPED_TEST(PreferenceStoreTest, EntriesSurviveReopen) {
    // Store() is called afresh each time because Reopen may replace the object behind it. A
    // reference kept from before the call would dangle with the SQLite back end.
    this->Store().SetString("saveKey", "AQID");
    this->Store().SetInt("music", 1);
    this->Store().SetInt("dropped", 9);
    this->Store().DeleteKey("dropped");
    this->Reopen();
    EXPECT_EQ(this->Store().GetString("saveKey", ""), "AQID");
    EXPECT_EQ(this->Store().GetInt("music", 0), 1);
    EXPECT_FALSE(this->Store().HasKey("dropped"));
}

// Keys and values are data, never part of a query: quotes, SQL, wildcards and parameter markers
// must come back byte for byte and must not reach any other entry.
TYPED_TEST(PreferenceStoreTest, ArbitraryKeysAndValuesAreStoredVerbatim) {
    // Each text serves both as a key and as a value, so even the empty string is a key. "plain",
    // "Plain" and "plain " would collapse into one entry if keys were trimmed or compared without
    // case.
    const std::vector<std::string> texts = {
        "",
        "plain",
        "Plain",
        "plain ",
        "it's",
        "say \"hi\"",
        "'; DROP TABLE preferences; --",
        "\" OR 1=1 --",
        "%",
        "_",
        "?1",
        ":key",
        "@value $x",
        "back\\slash",
        "line\nbreak\ttab",
        "\xc3\xa9t\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x92\x8e",
        std::string(300000, 'z'),
    };
    IPreferenceStore& store = this->Store();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Each key holds the next text, and the last wraps round to the first: key 16, the long
        // run of z, holds the empty string. Since no key holds its own text, mixing up keys and
        // values shows up as a wrong value.
        store.SetString(texts[i], texts[(i + 1) % texts.size()]);
    }
    store.SetInt("'; DELETE FROM preferences; --", 77);
    this->Reopen();

    IPreferenceStore& reopened = this->Store();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE("key #" + std::to_string(i));
        EXPECT_TRUE(reopened.HasKey(texts[i]));
        EXPECT_EQ(reopened.GetString(texts[i], "missing"), texts[(i + 1) % texts.size()]);
    }
    EXPECT_EQ(reopened.GetInt("'; DELETE FROM preferences; --", 0), 77);
    // Used as a LIKE pattern, "pla%" would match "plain"; as an exact key it matches nothing.
    EXPECT_FALSE(reopened.HasKey("pla%"));

    // As a pattern, "%" would match every key and empty the store. The checks below show that only
    // the entry with that literal key has gone.
    reopened.DeleteKey("%");
    EXPECT_FALSE(reopened.HasKey("%"));
    EXPECT_TRUE(reopened.HasKey("plain"));
    EXPECT_TRUE(reopened.HasKey("_"));
}

}  // namespace
}  // namespace engine
