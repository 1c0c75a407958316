/*
 * Tests ToBinary and FromBinary on versioned records, on damaged bytes and on hostile size
 * prefixes. Two versions of one progress record show that newer code reads older data and that a
 * failed load leaves its target as it was. For the size checks, Probed uses containers whose
 * allocator reports each request to AllocationProbe, so a test can see how much memory a load
 * asked for. That figure is shared static state and must be reset before each load that is
 * measured.
 */
#include "engine/store/BinarySerializer.h"

#include <gtest/gtest.h>
#include <cereal/types/string.hpp>
#include <cereal/types/vector.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <random>
#include <string>
#include <vector>

namespace engine::serializer_test {

// What the player record looked like in its first release.
struct ProgressV1 {
    std::int32_t level = 0;
    float money = 0.0f;
    std::string name;
    std::vector<std::int32_t> upgrades;
    bool tutorialDone = false;

    template <class Archive>
    void serialize(Archive& archive, std::uint32_t /*version*/) {
        // Values are stored by position without names, so this order is the format. ProgressV2 has
        // to begin with the same five fields in the same order.
        archive(level, money, name, upgrades, tutorialDone);
    }
};

// The same record one release later, with a field added at the end.
struct ProgressV2 {
    std::int32_t level = 0;
    float money = 0.0f;
    std::string name;
    std::vector<std::int32_t> upgrades;
    bool tutorialDone = false;
    std::int32_t gems = 25;  // Older saves predate gems and get this starting amount.

    template <class Archive>
    void serialize(Archive& archive, std::uint32_t version) {
        archive(level, money, name, upgrades, tutorialDone);
        // `version` is the number stored with the data, not the one this build writes. For version
        // 1 the read is skipped, so gems keeps the 25 it already holds.
        if (version >= 2) {
            archive(gems);
        }
    }
};

// Records how large a single allocation the containers below asked for, and refuses huge ones
// outright so that a missing size check shows up as a figure rather than as swapping.
struct AllocationProbe {
    static inline std::size_t largest = 0;
};

// A stateless allocator that records and limits requests. The converting constructor is needed
// because containers rebind their allocator to other types.
template <class T>
struct ProbeAllocator {
    using value_type = T;
    ProbeAllocator() = default;
    template <class U>
    ProbeAllocator(const ProbeAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        // Multiplying first could wrap to a small figure and hide a huge request, so an
        // overflowing count is recorded as the largest size_t instead.
        const std::size_t bytes = count > std::numeric_limits<std::size_t>::max() / sizeof(T)
                                      ? std::numeric_limits<std::size_t>::max()
                                      : count * sizeof(T);
        // Recorded before the limit is applied, so a refused request still shows in `largest`.
        AllocationProbe::largest = std::max(AllocationProbe::largest, bytes);
        // The limit is 64 * 2^20 = 67108864 bytes.
        if (bytes > (std::size_t{64} << 20)) {
            throw std::bad_alloc();
        }
        return static_cast<T*>(::operator new(bytes));
    }
    void deallocate(T* pointer, std::size_t) noexcept { ::operator delete(pointer); }
    friend bool operator==(const ProbeAllocator&, const ProbeAllocator&) { return true; }
};

using ProbeString = std::basic_string<char, std::char_traits<char>, ProbeAllocator<char>>;
template <class T>
using ProbeVector = std::vector<T, ProbeAllocator<T>>;

struct Probed {
    ProbeString text;
    ProbeVector<std::int32_t> numbers;
    ProbeVector<ProbeString> names;

    // Without a version parameter cereal stores no version for this type, so the hand-built bytes
    // below are just the endianness flag and the three fields.
    template <class Archive>
    void serialize(Archive& archive) {
        archive(text, numbers, names);
    }
};

}  // namespace engine::serializer_test

// The macro specializes a cereal template, so it must stand at global scope and come before the
// first use that serializes the type.
CEREAL_CLASS_VERSION(engine::serializer_test::ProgressV1, 1);
CEREAL_CLASS_VERSION(engine::serializer_test::ProgressV2, 2);

namespace engine::serializer_test {
namespace {

ProgressV1 SampleV1() {
    return ProgressV1{7, 1234.5f, "it's \"me\"", {3, 0, 12}, true};
}

// Builds a size prefix as it appears in the data: eight bytes, lowest first. U64(4) is 04 followed
// by seven zero bytes.
std::string U64(std::uint64_t value) {
    std::string bytes;
    for (int i = 0; i < 8; ++i) {
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return bytes;
}

bool SameProgress(const ProgressV2& a, const ProgressV2& b) {
    return a.level == b.level && a.money == b.money && a.name == b.name && a.upgrades == b.upgrades &&
           a.tutorialDone == b.tutorialDone && a.gems == b.gems;
}

TEST(BinarySerializerTest, RecordRoundTrips) {
    // Covers an empty string, a negative number and a gems value other than the default 25, which
    // a skipped field would leave behind.
    const ProgressV2 saved{12, 99.25f, "", {1, 2, 3, -4}, false, 310};
    ProgressV2 loaded;
    ASSERT_TRUE(FromBinary(ToBinary(saved), loaded));
    EXPECT_TRUE(SameProgress(loaded, saved));
}

TEST(BinarySerializerTest, BytesAreLittleEndianOnEveryPlatform) {
    // Endianness flag, then the value: the same save file on desktop and in the browser.
    EXPECT_EQ(ToBinary(std::int32_t{0x01020304}), std::string("\x01\x04\x03\x02\x01", 5));
}

TEST(BinarySerializerTest, NewerVersionReadsOlderData) {
    const ProgressV1 old = SampleV1();
    ProgressV2 loaded;
    ASSERT_TRUE(FromBinary(ToBinary(old), loaded));
    EXPECT_EQ(loaded.level, old.level);
    EXPECT_EQ(loaded.money, old.money);
    EXPECT_EQ(loaded.name, old.name);
    EXPECT_EQ(loaded.upgrades, old.upgrades);
    EXPECT_EQ(loaded.tutorialDone, old.tutorialDone);
    EXPECT_EQ(loaded.gems, 25);
}

TEST(BinarySerializerTest, DamagedDataFailsAndLeavesTheTargetUntouched) {
    const std::string good = ToBinary(SampleV1());
    ASSERT_EQ(good.back(), '\x01');  // The last byte is the bool.

    std::vector<std::pair<std::string, std::string>> damaged;
    // Cuts the record at each possible length, from empty up to one byte short.
    for (std::size_t length = 0; length < good.size(); ++length) {
        damaged.emplace_back("truncated to " + std::to_string(length), good.substr(0, length));
    }
    damaged.emplace_back("trailing byte", good + '\0');
    std::string badFlag = good;
    badFlag[0] = '\x02';
    damaged.emplace_back("endianness flag 2", badFlag);
    std::string badBool = good;
    badBool.back() = '\x02';
    damaged.emplace_back("bool byte 2", badBool);
    damaged.emplace_back("text", "not a record at all");

    // Differs from a default ProgressV2 in every field, so a target that was reset or partly
    // filled before the failure is noticed.
    const ProgressV2 sentinel{-1, -1.0f, "sentinel", {9}, true, -1};
    for (const auto& [what, bytes] : damaged) {
        ProgressV2 target = sentinel;
        EXPECT_FALSE(FromBinary(bytes, target)) << what;
        EXPECT_TRUE(SameProgress(target, sentinel)) << what;
    }
}

TEST(BinarySerializerTest, OversizedLengthPrefixFailsBeforeAllocating) {
    const std::string flag = "\x01";
    const std::uint64_t huge = std::uint64_t{1} << 40;
    const std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    // The zero prefixes stand for empty fields that lead the reader to the one under test. "One
    // past the end" claims 4 bytes where 3 follow, and 2^64-1 would wrap in a check that adds the
    // size to a position.
    const std::pair<const char*, std::string> cases[] = {
        {"string 2^40", flag + U64(huge) + "abc"},
        {"string 2^64-1", flag + U64(most) + "abc"},
        {"string one past the end", flag + U64(4) + "abc"},
        {"vector 2^40", flag + U64(0) + U64(huge) + U64(0)},
        {"vector of strings 2^40", flag + U64(0) + U64(0) + U64(huge) + U64(0)},
        {"inner string 2^40", flag + U64(0) + U64(0) + U64(1) + U64(huge) + "abc"},
    };
    for (const auto& [what, bytes] : cases) {
        AllocationProbe::largest = 0;
        Probed target;
        target.text = "untouched";
        EXPECT_FALSE(FromBinary(bytes, target)) << what;
        EXPECT_EQ(target.text, "untouched") << what;
        // Leaves room for small allocations such as the single string element in the "inner
        // string" case, whose outer count of 1 is valid.
        EXPECT_LT(AllocationProbe::largest, std::size_t{1024}) << what;
    }

    // The same layout with honest sizes loads.
    Probed loaded;
    // After the flag come length 3 with "abc", one number made of four zero bytes, and one name of
    // length 1, "z".
    ASSERT_TRUE(
        FromBinary(flag + U64(3) + "abc" + U64(1) + std::string(4, '\0') + U64(1) + U64(1) + "z", loaded));
    EXPECT_EQ(loaded.text, "abc");
    EXPECT_EQ(loaded.numbers, ProbeVector<std::int32_t>{0});
    EXPECT_EQ(loaded.names, ProbeVector<ProbeString>{"z"});
}

TEST(BinarySerializerTest, RandomBytesNeverAllocateBeyondTheirSize) {
    std::mt19937 random(77u);
    for (int attempt = 0; attempt < 3000; ++attempt) {
        std::string bytes(std::uniform_int_distribution<std::size_t>(0, 64)(random), '\0');
        for (char& byte : bytes) {
            // Mostly small values, so that some size prefixes look plausible.
            byte = static_cast<char>(std::uniform_int_distribution<int>(0, 3)(random) == 0
                                         ? std::uniform_int_distribution<int>(0, 255)(random)
                                         : std::uniform_int_distribution<int>(0, 3)(random));
        }
        // A valid flag lets the reader get on to the size prefixes. For an empty string, bytes[0]
        // is the terminator, and writing the same zero back to it is allowed.
        bytes[0] = bytes.empty() ? bytes[0] : '\x01';
        AllocationProbe::largest = 0;
        Probed target;
        // The result is ignored, because some random inputs may load; only the memory requested
        // matters.
        FromBinary(bytes, target);
        // Allows one ProbeString per input byte plus 64 bytes. If a ProbeString takes 32 bytes, 64
        // bytes of input may request at most 64 * 32 + 64 = 2112.
        EXPECT_LE(AllocationProbe::largest, bytes.size() * sizeof(ProbeString) + 64) << "attempt " << attempt;
    }
}

}  // namespace
}  // namespace engine::serializer_test
