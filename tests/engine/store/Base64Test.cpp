#include "engine/store/Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(Base64Test, Rfc4648VectorsBothWays) {
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64Encode(plain), encoded);
        EXPECT_EQ(Base64Decode(encoded), plain);
    }
}

TEST(Base64Test, EveryByteValueRoundTrips) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) {
        bytes += static_cast<char>(i);
    }
    // All three tail lengths, and the last two alphabet letters.
    for (std::size_t length : {bytes.size(), bytes.size() - 1, bytes.size() - 2}) {
        const std::string part = bytes.substr(0, length);
        EXPECT_EQ(Base64Decode(Base64Encode(part)), part);
    }
    EXPECT_EQ(Base64Encode("\xfb\xff"), "+/8=");
    EXPECT_EQ(Base64Encode(std::string("\0\0\0", 3)), "AAAA");
}

TEST(Base64Test, RejectsAnythingButCanonicalText) {
    const std::string rejects[] = {
        "Z",                      // length not a multiple of 4
        "Zg",                     //
        "Zg=",                    //
        "Zm9vY",                  //
        "Zm9v\n",                 // whitespace, anywhere
        "Zm9vYmFy\r\n",           //
        " Zm9v",                  //
        "Zm 9v",                  //
        "Zm9v\tZm9v",             //
        "Zm9-",                   // URL-safe alphabet is not ours
        "Zm9_",                   //
        "Zm9*",                   // outside any alphabet
        std::string("Zm9\0", 4),  // NUL
        "Zm9\xc3",                // non-ASCII
        "Zg==Zm9v",               // padding before the end
        "Zm8=Zm9v",               //
        "Zm=v",                   // padding inside a group
        "=Zm9",                   //
        "Z===",                   // too much padding
        "====",                   //
        "Zh==",                   // non-zero unused bits (canonical: Zg==)
        "Zm9=",                   // (canonical: Zm8=)
        "Zm9vYh==",               //
    };
    for (const std::string& text : rejects) {
        EXPECT_EQ(Base64Decode(text), std::nullopt) << "accepted \"" << text << '"';
    }
}

}  // namespace
}  // namespace engine
