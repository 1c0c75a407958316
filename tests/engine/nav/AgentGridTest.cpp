#include "engine/nav/AgentGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace hexhold_test {
namespace {

using engine::Vec2;

// Every agent within `range` of a query point must be visited, once, whatever the layout: clustered crowds,
// a few agents spread over a large box (the grid then grows its cells), query points outside the box, and a
// box with no finite size.
TEST(AgentGrid, VisitsEveryAgentWithinRangeOnce) {
    struct Case {
        const char* name;
        std::vector<Vec2> points;
    };
    std::uint32_t seed = 5;
    auto random = [&](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    std::vector<Case> cases;
    {
        Case dense{"dense crowd", {}};
        for (int i = 0; i < 600; ++i) {
            dense.points.emplace_back(random(-3.0f, 3.0f), random(-2.0f, 2.0f));
        }
        cases.push_back(dense);
    }
    {
        Case far{"two clusters far apart", {}};
        for (int i = 0; i < 40; ++i) {
            far.points.emplace_back(random(0.0f, 1.5f), random(0.0f, 1.5f));
            far.points.emplace_back(random(5000.0f, 5001.5f), random(-3000.0f, -2998.5f));
        }
        cases.push_back(far);
    }
    cases.push_back(Case{"one agent", {Vec2(2.0f, -1.0f)}});
    cases.push_back(Case{"all on one point", std::vector<Vec2>(20, Vec2(1.0f, 1.0f))});
    // Not a position an agent can have, but the grid must still build (one cell) rather than hang.
    cases.push_back(
        Case{"a point at infinity",
             {Vec2(0.0f, 0.0f), Vec2(0.5f, 0.0f), Vec2(std::numeric_limits<float>::infinity(), 0.0f)}});

    const float range = 0.9f;
    for (const Case& c : cases) {
        const std::vector<float> radii(c.points.size(), 0.3f);
        engine::nav::AgentGrid grid;
        grid.Build(c.points.data(), radii.data(), c.points.size(), range);
        ASSERT_EQ(grid.Count(), c.points.size()) << c.name;
        std::vector<Vec2> queries = c.points;
        queries.emplace_back(-1000.0f, 1000.0f);
        queries.push_back(c.points.front() + Vec2(range * 0.99f, 0.0f));
        for (const Vec2& q : queries) {
            std::vector<std::uint32_t> seen;
            grid.ForNear(q, [&](std::uint32_t j, Vec2 pj, float rj) {
                EXPECT_EQ(pj, c.points[j]) << c.name;
                EXPECT_EQ(rj, radii[j]) << c.name;
                seen.push_back(j);
            });
            std::sort(seen.begin(), seen.end());
            EXPECT_TRUE(std::adjacent_find(seen.begin(), seen.end()) == seen.end())
                << c.name << ": visited twice";
            for (std::uint32_t j = 0; j < c.points.size(); ++j) {
                const Vec2 d = c.points[j] - q;
                if (d.x * d.x + d.y * d.y < range * range) {
                    EXPECT_TRUE(std::binary_search(seen.begin(), seen.end(), j))
                        << c.name << ": agent " << j << " within range not visited";
                }
            }
        }
    }
}

}  // namespace
}  // namespace hexhold_test
