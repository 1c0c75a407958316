#include "engine/nav/NearestNeighbours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace hexhold_test {
namespace {

// The pick must be the `limit` smallest (distance, index) pairs, listed by index, whatever order the
// candidates come in: up to eight that all fit (a shortcut of their own), fewer than the limit, exactly the
// limit, more, equal distances deciding by index (a crowd on one point), and none.
TEST(NearestNeighbours, KeepsTheNearestInIndexOrder) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> candidates;  // (distance bits, index)
        std::size_t limit;
    };
    std::uint32_t seed = 11;
    auto next = [&](std::uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    std::vector<Case> cases;
    cases.push_back(Case{"none", {}, 16});
    cases.push_back(Case{"one", {{4, 9}}, 16});
    cases.push_back(Case{
        "eight, none left out", {{8, 12}, {3, 5}, {1, 90}, {4, 0}, {2, 33}, {9, 7}, {5, 8}, {7, 6}}, 16});
    cases.push_back(Case{
        "eight for seven places", {{8, 12}, {3, 5}, {1, 90}, {4, 0}, {2, 33}, {9, 7}, {5, 8}, {7, 6}}, 7});
    cases.push_back(Case{"two for one place, as near, the lower index kept", {{6, 2}, {6, 1}}, 1});
    cases.push_back(Case{"two for no place", {{6, 2}, {6, 1}}, 0});
    cases.push_back(Case{"fewer than the limit", {{50, 9}, {10, 3}, {30, 7}}, 16});
    cases.push_back(Case{"exactly the limit", {{5, 40}, {1, 2}, {3, 17}, {2, 8}}, 4});
    cases.push_back(Case{"ties decided by index", {{7, 30}, {7, 4}, {7, 12}, {7, 1}, {7, 25}, {3, 99}}, 3});
    Case crowd{"a crowd with repeated distances", {}, 16};
    std::vector<std::uint32_t> indices(60);
    for (std::uint32_t i = 0; i < indices.size(); ++i) {
        indices[i] = i * 7 + 3;
    }
    for (std::size_t i = indices.size(); i-- > 1;) {
        std::swap(indices[i], indices[next(static_cast<std::uint32_t>(i + 1))]);
    }
    for (std::uint32_t index : indices) {
        crowd.candidates.emplace_back(next(20), index);
    }
    cases.push_back(crowd);
    // Every count from past the sorting network to a jam, four at a time plus what is left over.
    for (std::uint32_t count = 9; count <= 40; ++count) {
        Case jam{"a jam", {}, 16};
        for (std::uint32_t i = 0; i < count; ++i) {
            jam.candidates.emplace_back(next(12), (i * 37u + 11u) % 101u);
        }
        cases.push_back(jam);
    }

    for (const Case& c : cases) {
        std::vector<std::uint32_t> distance;
        std::vector<std::uint32_t> index;
        for (const auto& [d, i] : c.candidates) {
            distance.push_back(d);
            index.push_back(i);
        }
        std::vector<std::pair<std::uint32_t, std::uint32_t>> sorted = c.candidates;
        std::sort(sorted.begin(), sorted.end());
        sorted.resize(std::min(sorted.size(), c.limit));
        std::vector<std::uint32_t> expected;
        for (const auto& [d, i] : sorted) {
            expected.push_back(i);
        }
        std::sort(expected.begin(), expected.end());

        std::vector<std::uint32_t> scratch(c.limit + 1);
        std::vector<std::uint32_t> out(c.limit, 0xFFFFFFFFu);
        const std::size_t kept = engine::nav::NearestInIndexOrder(
            distance.data(), index.data(), distance.size(), c.limit, scratch.data(), out.data());
        out.resize(kept);
        EXPECT_EQ(out, expected) << c.name << " (" << c.candidates.size() << " candidates)";
    }
}

}  // namespace
}  // namespace hexhold_test
