/*
 * Checks how saved values are turned into browser storage entries and back. A key gets a fixed
 * prefix that sets the game's entries apart, and a value gets a one-letter kind, so text and whole
 * numbers stay distinct after the round trip. Anything that does not parse completely decodes to
 * nothing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "platform/web/WebStorageCodec.h"

namespace {

namespace ws = platform::web_storage;

TEST(WebStorageCodec, KeysLiveInTheGamesNamespace) {
    EXPECT_EQ(ws::StorageKey("demo.clicks"), "hexhold.demo.clicks");
    EXPECT_EQ(ws::StorageKey(""), "hexhold.");
    EXPECT_TRUE(ws::IsOwnKey("hexhold.demo.clicks"));
    EXPECT_TRUE(ws::IsOwnKey("hexhold."));
    // The dot belongs to the prefix, so the bare word and a longer word are foreign keys, as is
    // the prefix further inside a key.
    EXPECT_FALSE(ws::IsOwnKey("hexhold"));
    EXPECT_FALSE(ws::IsOwnKey("hexholdx.a"));
    EXPECT_FALSE(ws::IsOwnKey("other.hexhold.a"));
}

TEST(WebStorageCodec, EntriesKeepTheirKindAndEveryByte) {
    std::string allBytes;
    for (int b = 0; b < 256; ++b) {
        allBytes.push_back(static_cast<char>(b));
    }
    // The string "i:42" is the telling case: it is stored as "s:i:42", so it comes back as text
    // and not as the number 42.
    for (const std::string& value : {std::string(), std::string("i:42"), std::string("42"), allBytes,
                                     std::string("caf\xc3\xa9 \"quoted\"; DROP TABLE")}) {
        const auto decoded = ws::Decode(ws::EncodeString(value));
        ASSERT_TRUE(decoded.has_value());
        ASSERT_TRUE(std::holds_alternative<std::string>(*decoded));
        EXPECT_EQ(std::get<std::string>(*decoded), value);
    }
    for (std::int32_t value :
         {0, 1, -1, 42, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}) {
        const auto decoded = ws::Decode(ws::EncodeInt(value));
        ASSERT_TRUE(decoded.has_value());
        ASSERT_TRUE(std::holds_alternative<std::int32_t>(*decoded)) << value;
        EXPECT_EQ(std::get<std::int32_t>(*decoded), value);
    }
    EXPECT_EQ(ws::EncodeInt(-42), "i:-42");
    EXPECT_EQ(ws::EncodeString("abc"), "s:abc");
}

// The whole entry has to fit: no sign "+", no spaces, nothing after the digits. 2147483648 and
// -2147483649 are each one past the 32-bit range.
TEST(WebStorageCodec, DamagedEntriesDoNotDecode) {
    for (const char* stored :
         {"", "42", "s", "i", "x:1", "S:abc", "i:", "i:+1", "i: 1", "i:1 ", "i:1.5", "i:12abc", "i:0x10",
          "i:-", "i:2147483648", "i:-2147483649", "i:99999999999999999999"}) {
        EXPECT_FALSE(ws::Decode(stored).has_value()) << '"' << stored << '"';
    }
    // What a hand edit may leave and still means a number.
    const auto padded = ws::Decode("i:007");
    ASSERT_TRUE(padded.has_value());
    EXPECT_EQ(std::get<std::int32_t>(*padded), 7);
}

}  // namespace
