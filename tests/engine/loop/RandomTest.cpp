/*
 * Checks that a seed fixes the sequence of draws and that integer and float ranges keep their
 * bounds.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/loop/Random.h"

namespace {

TEST(Random, SameSeedSameDrawsAndFixedFirstValues) {
    engine::RandomGenerator a(42);
    engine::RandomGenerator b(42);
    std::vector<std::int32_t> first;
    for (int i = 0; i < 100; ++i) {
        // Both generators have to be drawn from equally often, since each draw moves the sequence
        // on.
        const std::int32_t x = a.Range(0, 100);
        EXPECT_EQ(x, b.Range(0, 100));
        first.push_back(x);
    }
    // Pinned so a change of generator or mapping (which would change every recorded game) is noticed.
    EXPECT_EQ(std::vector<std::int32_t>(first.begin(), first.begin() + 5),
              (std::vector<std::int32_t>{21, 50, 91, 45, 68}));
}

TEST(Random, IntegerRangeIsHalfOpenAndFloatRangeClosed) {
    engine::RandomGenerator g(7);
    std::map<std::int32_t, int> seen;
    for (int i = 0; i < 10000; ++i) {
        const std::int32_t v = g.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        ++seen[v];
        const float f = g.Range(1.5f, 2.5f);
        ASSERT_GE(f, 1.5f);
        ASSERT_LE(f, 2.5f);
    }
    // The upper bound is left out, so the values are -2, -1, 0, 1 and 2.
    EXPECT_EQ(seen.size(), 5u);
    for (const auto& [value, count] : seen) {
        EXPECT_GT(count, 1700) << value;  // 2000 expected each
    }
    // An empty or reversed range gives the lower argument instead of failing.
    EXPECT_EQ(g.Range(5, 5), 5);
    EXPECT_EQ(g.Range(5, 1), 5);
}

}  // namespace
