// The grid's buckets under heavy churn must always hold exactly what was put in and not taken out: checked
// against a plain ordered map after every batch of random inserts, refreshes and removals.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <tuple>
#include <vector>

#include "engine/physics/UniformGrid.h"

namespace engine {
namespace {

using CellKey = std::tuple<int, int, int>;

// Churns a grid with 40 batches of 200 random operations on 300 ids and, after each batch,
// compares its cells with a model built afresh from the placed list. Each Placed keeps the range
// and bounds its id was last stored with, since Remove and Refresh must be given the same range
// that Insert got. The fixed seed repeats the run, so a failing batch can be reached again. At the
// end all boxes are taken out and the grid must be empty.
TEST(UniformGridTest, BucketsMatchAModelThroughChurn) {
    UniformGrid grid(2.0f);
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> coordinate(-40.0f, 40.0f);
    std::uniform_real_distribution<float> extent(0.0f, 5.0f);

    struct Placed {
        CellRange range;
        Aabb bounds;
        bool in = false;
    };
    std::vector<Placed> placed(300);
    auto randomBox = [&] {
        // Scaling y by 0.1 keeps the lower corners between -4 and 4 in height, a flat layer in
        // which boxes often share cells.
        const Vec3 lo(coordinate(rng), coordinate(rng) * 0.1f, coordinate(rng));
        return Aabb{lo, lo + Vec3(extent(rng), extent(rng), extent(rng))};
    };

    for (int batch = 0; batch < 40; ++batch) {
        for (int op = 0; op < 200; ++op) {
            const auto id = static_cast<std::uint32_t>(rng() % placed.size());
            Placed& p = placed[id];
            // For an id in the grid the three branches are about equally likely: 1/3 remove, then
            // half of the remaining 2/3 refresh, and the last 1/3 moves. An id that is out always
            // falls through to the insert.
            if (p.in && rng() % 3 == 0) {
                grid.Remove(id, p.range);
                p.in = false;
            } else if (p.in && rng() % 2 == 0) {
                p.bounds.max += Vec3(0.01f);  // same cells, new bounds
                // The range is left as it was even if the growing max drifts over a cell border,
                // so a later Remove with p.range still finds the entries where they were put.
                grid.Refresh(id, p.range, p.bounds);
            } else {
                if (p.in) {
                    // The old entries must go before p.range is overwritten below; afterwards
                    // nothing would know which cells still hold them.
                    grid.Remove(id, p.range);
                }
                p.bounds = randomBox();
                p.range = grid.RangeOf(p.bounds);
                grid.Insert(id, p.range, p.bounds);
                p.in = true;
            }
        }

        std::map<CellKey, std::vector<std::uint32_t>> model;
        bool any = false;
        CellRange hull;
        // Ids are visited in rising order, so each list of the model is already sorted and only
        // the grid's ids need sorting before the comparison.
        for (std::uint32_t id = 0; id < placed.size(); ++id) {
            const Placed& p = placed[id];
            if (!p.in) {
                continue;
            }
            for (int z = p.range.min.z; z <= p.range.max.z; ++z) {
                for (int y = p.range.min.y; y <= p.range.max.y; ++y) {
                    for (int x = p.range.min.x; x <= p.range.max.x; ++x) {
                        model[{x, y, z}].push_back(id);
                    }
                }
            }
            // The first box found starts the hull, so the values of a default CellRange never
            // enter the min and max.
            hull =
                any ? CellRange{glm::min(hull.min, p.range.min), glm::max(hull.max, p.range.max)} : p.range;
            any = true;
        }
        ASSERT_EQ(grid.Empty(), !any);
        // Every cell of the area: filled ones hold exactly the model's ids with current bounds, others
        // nothing.
        for (int z = -25; z <= 25; ++z) {
            for (int y = -5; y <= 5; ++y) {
                for (int x = -25; x <= 25; ++x) {
                    // A cell with no entries is expected as a null pointer, not as an empty list.
                    const auto* entries = grid.Cell(x, y, z);
                    auto it = model.find({x, y, z});
                    if (it == model.end()) {
                        ASSERT_EQ(entries, nullptr)
                            << "batch " << batch << " cell " << x << "," << y << "," << z;
                        continue;
                    }
                    ASSERT_NE(entries, nullptr) << "batch " << batch << " cell " << x << "," << y << "," << z;
                    std::vector<std::uint32_t> ids;
                    for (const GridEntry& e : *entries) {
                        ids.push_back(e.id);
                        // The upper corner is the part Refresh changes, so a stale copy in any one
                        // of the box's cells shows here.
                        EXPECT_EQ(e.bounds.max, placed[e.id].bounds.max);
                    }
                    std::sort(ids.begin(), ids.end());
                    // Comparing whole sorted lists also catches an id stored twice in a cell, not
                    // just a missing or foreign one.
                    ASSERT_EQ(ids, it->second) << "batch " << batch;
                }
            }
        }
        // Occupied grows only, but always covers what is there.
        if (any) {
            EXPECT_TRUE(glm::all(glm::lessThanEqual(grid.Occupied().min, hull.min)));
            EXPECT_TRUE(glm::all(glm::greaterThanEqual(grid.Occupied().max, hull.max)));
        }
    }
    for (std::uint32_t id = 0; id < placed.size(); ++id) {
        if (placed[id].in) {
            grid.Remove(id, placed[id].range);
        }
    }
    EXPECT_TRUE(grid.Empty());
    // Although the occupied range does not shrink during the churn, it must count no cells once
    // the last entry is out.
    EXPECT_EQ(grid.Occupied().Count(), 0u);
}

}  // namespace
}  // namespace engine
