#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "engine/core/IdIndex.h"

namespace hexhold_test {
namespace {

using engine::IdIndex;

// Ids set in sequence and forgotten in a shuffled order, in waves like units that are sent and arrive: the
// index answers like an ordinary map throughout, and what it holds follows the ids still set.
TEST(IdIndex, AnswersLikeAMapAndFreesThePagesOfForgottenIds) {
    IdIndex index;
    std::map<std::uint64_t, std::uint32_t> reference;
    std::mt19937 random(15);
    std::uint64_t next = 1;
    const auto check = [&](std::uint64_t upTo) {
        for (std::uint64_t id = 1; id <= upTo; ++id) {
            const auto it = reference.find(id);
            ASSERT_EQ(index.Find(id), it == reference.end() ? IdIndex::kNone : it->second) << id;
        }
    };
    for (int wave = 0; wave < 5; ++wave) {
        std::vector<std::uint64_t> made;
        for (int i = 0; i < 3000; ++i, ++next) {
            const auto value = static_cast<std::uint32_t>(random() % 1000);
            index.Set(next, value);
            reference[next] = value;
            made.push_back(next);
        }
        std::shuffle(made.begin(), made.end(), random);
        // Most of the wave goes; a few stay on, scattered over its pages.
        for (std::size_t i = 0; i < made.size(); ++i) {
            if (i % 500 != 0) {
                index.Forget(made[i]);
                reference.erase(made[i]);
            }
        }
        check(next + 300);
    }
    EXPECT_EQ(index.Find(0), IdIndex::kNone);
    // Six survivors per wave hold at most six pages each, and the newest page stays for the next ids.
    EXPECT_LE(index.PagesHeld(), 5u * 6u + 1u);
    for (const auto& [id, value] : std::map<std::uint64_t, std::uint32_t>(reference)) {
        index.Forget(id);
        reference.erase(id);
    }
    check(next);
    EXPECT_LE(index.PagesHeld(), 1u);
}

// One short-lived id after another on the newest page: the page stays while it is the newest, and is freed
// once the ids move on, although nothing on it is forgotten after that.
TEST(IdIndex, APageThatEmptiedWhileNewestIsFreedWhenTheIdsMoveOn) {
    IdIndex index;
    for (std::uint64_t id = 1; id <= 1000; ++id) {
        index.Set(id, 7);
        EXPECT_EQ(index.Find(id), 7u);
        index.Forget(id);
        EXPECT_EQ(index.Find(id), IdIndex::kNone);
        EXPECT_EQ(index.PagesHeld(), 1u) << id;
    }
}

}  // namespace
}  // namespace hexhold_test
