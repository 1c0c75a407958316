#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/nav/NavFunnel.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavPathfinder.h"
#include "support/NavHexBoard.h"

namespace hexhold_test {
namespace {

using engine::NavMesh;
using engine::NavPoint;
using engine::Vec2;
using engine::Vec3;

NavMesh BuildBoard(const HexBoardShape& shape) {
    NavMesh mesh;
    engine::NavMeshBuilder::BuildOnce(HexSoup(shape), engine::NavBuildSettings{}, mesh);
    return mesh;
}

struct Path {
    bool found = false;
    std::vector<std::uint32_t> corridor;
    std::vector<Vec3> corners;
    float length = 0.0f;
    std::uint32_t flips = 0;
};

Path FindPath(const NavMesh& mesh, Vec3 from, Vec3 to, float clearance = 0.0f) {
    Path path;
    const NavPoint start = mesh.ClosestPoint(from);
    const NavPoint goal = mesh.ClosestPoint(to, mesh.GetPolygon(start.polygon).island);
    engine::NavPathfinder finder;
    path.found = finder.FindCorridor(mesh, start, goal, path.corridor);
    path.flips = finder.LastFlips();
    if (path.found) {
        engine::StraightenCorridor(mesh, start.position, goal.position, path.corridor.data(),
                                   path.corridor.size(), clearance, 64, path.corners);
        Vec3 prev = start.position;
        for (const Vec3& c : path.corners) {
            path.length += glm::length(c - prev);
            prev = c;
        }
    }
    return path;
}

// Every point of the polyline lies on the surface.
void ExpectOnSurface(const NavMesh& mesh, Vec3 from, const std::vector<Vec3>& corners) {
    Vec3 prev = from;
    for (const Vec3& c : corners) {
        const int samples = 200;
        for (int i = 0; i <= samples; ++i) {
            const Vec3 p = prev + (c - prev) * (static_cast<float>(i) / samples);
            EXPECT_NE(mesh.FindPolygon(p), engine::kNoPolygon) << "off the surface at " << p.x << ", " << p.z;
        }
        prev = c;
    }
}

HexBoardShape BoardWithHole() {
    HexBoardShape shape;
    shape.columns = 7;
    shape.rows = 5;
    shape.holes = {{3, 2}};
    return shape;
}

TEST(NavPath, GoesAroundAHoleAndKeepsClearOfItsCorners) {
    const HexBoardShape shape = BoardWithHole();
    const NavMesh mesh = BuildBoard(shape);
    const Vec3 from = shape.Centre(1, 2);
    const Vec3 to = shape.Centre(5, 2);
    const float direct = glm::length(to - from);  // straight through the hole's centre

    for (const float clearance : {0.0f, 0.3f}) {
        const Path path = FindPath(mesh, from, to, clearance);
        ASSERT_TRUE(path.found);
        ASSERT_GE(path.corners.size(), 2u) << "a straight line would cross the hole";
        EXPECT_EQ(path.corners.back(), to);
        ExpectOnSurface(mesh, from, path.corners);
        EXPECT_GT(path.length, direct + 0.1f);
        // Around the hexagon: no longer than passing its two corners on one side.
        EXPECT_LT(path.length, direct + 1.0f);
        const Vec3 hole = shape.Centre(3, 2);
        for (const Vec3& c : path.corners) {
            for (int k = 0; k < 6; ++k) {
                const float a = 60.0f * static_cast<float>(k) * engine::kDegToRad;
                const Vec3 corner =
                    hole + Vec3(shape.Radius() * std::cos(a), 0.0f, shape.Radius() * std::sin(a));
                EXPECT_GE(glm::length(c - corner), clearance - 1e-3f);
            }
        }
    }
}

TEST(NavPath, IsOneStraightSegmentWhenNothingIsInTheWay) {
    const HexBoardShape shape = BoardWithHole();
    const NavMesh mesh = BuildBoard(shape);
    const Vec3 from(0.0f, 0.0f, 0.5f);
    const Vec3 to(shape.Centre(6, 0).x, 0.0f, 0.5f);
    const Path path = FindPath(mesh, from, to, 0.3f);
    ASSERT_TRUE(path.found);
    EXPECT_GE(path.corridor.size(), 7u);
    ASSERT_EQ(path.corners.size(), 1u);
    EXPECT_NEAR(path.length, glm::length(to - from), 1e-4f);
}

TEST(NavPath, EndsAtTheNearestReachablePoint) {
    HexBoardShape split;
    split.columns = 7;
    split.rows = 4;
    for (int r = 0; r < 4; ++r) {
        split.holes.emplace_back(3, r);
    }
    const HexBoardShape holed = BoardWithHole();
    struct Case {
        const char* name;
        HexBoardShape shape;
        Vec3 from;
        Vec3 target;
    };
    const std::vector<Case> cases = {
        {"in a hole", holed, holed.Centre(0, 2), holed.Centre(3, 2)},
        {"off the board", holed, holed.Centre(2, 2), Vec3(-30.0f, 0.0f, 4.0f)},
        {"above the board", holed, holed.Centre(2, 2), holed.Centre(5, 1) + Vec3(0.0f, 7.0f, 0.0f)},
        {"on another island", split, split.Centre(0, 1), split.Centre(6, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NavMesh mesh = BuildBoard(c.shape);
        const NavPoint start = mesh.ClosestPoint(c.from);
        const std::uint32_t island = mesh.GetPolygon(start.polygon).island;
        const Path path = FindPath(mesh, c.from, c.target);
        ASSERT_TRUE(path.found);
        const Vec3 end = path.corners.back();
        // Nothing on the start's island is nearer to the target than the end of the path.
        float nearest = 1e9f;
        for (std::uint32_t p = 0; p < mesh.PolygonCount(); ++p) {
            if (mesh.GetPolygon(p).island == island) {
                nearest = std::min(nearest, glm::length(mesh.ClosestPointOnPolygon(p, c.target) - c.target));
            }
        }
        EXPECT_NEAR(glm::length(end - c.target), nearest, 1e-4f);
        ExpectOnSurface(mesh, start.position, path.corners);
    }
    // The islands themselves: no corridor joins them.
    const NavMesh mesh = BuildBoard(split);
    EXPECT_EQ(mesh.IslandCount(), 2u);
    engine::NavPathfinder finder;
    std::vector<std::uint32_t> corridor;
    EXPECT_FALSE(finder.FindCorridor(mesh, mesh.ClosestPoint(split.Centre(0, 1)),
                                     mesh.ClosestPoint(split.Centre(6, 2)), corridor));
    EXPECT_TRUE(corridor.empty());
    // Into a hole, the end is the middle of the hole's nearest edge: half a spacing from its centre.
    const NavMesh holedMesh = BuildBoard(holed);
    const Path intoHole = FindPath(holedMesh, holed.Centre(0, 2), holed.Centre(3, 2));
    EXPECT_NEAR(glm::length(intoHole.corners.back() - holed.Centre(3, 2)), holed.spacing / 2.0f, 1e-3f);
}

// On a grid of equal cells many corridors cost the same; whichever A* settles on, the straightened path may
// only turn where it passes a wall (a hole's or the rim's corner), never at a corner between cells. The
// funnel also lists corners the path goes straight on through (cell corners on its line); those are no turn.
// The corner flips that take a corridor round such corners must settle well within their budget: one that
// runs out of flips may leave a path that still turns between cells.
TEST(NavPath, TurnsOnlyAtWalls) {
    for (const int cells : {300, 2000}) {
        SCOPED_TRACE(cells);
        const HexBoardShape shape = GeneratedBoard(cells);
        const NavMesh mesh = BuildBoard(shape);
        std::uint32_t seed = 99;
        auto pick = [&] {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) % mesh.PolygonCount();
        };
        for (int i = 0; i < 150; ++i) {
            const Vec3 from = mesh.GetPolygon(pick()).centre;
            const Vec3 to = mesh.GetPolygon(pick()).centre;
            const Path path = FindPath(mesh, from, to);
            ASSERT_TRUE(path.found);
            EXPECT_LT(path.flips, engine::NavPathfinder::kMaxFlips) << "path " << i;
            for (std::size_t c = 0; c + 1 < path.corners.size(); ++c) {
                const Vec3 in = glm::normalize(path.corners[c] - (c == 0 ? from : path.corners[c - 1]));
                const Vec3 out = glm::normalize(path.corners[c + 1] - path.corners[c]);
                if (std::fabs(in.x * out.z - in.z * out.x) < 1e-4f && glm::dot(in, out) > 0.0f) {
                    continue;
                }
                bool atWall = false;
                for (std::uint32_t v = 0; v < mesh.VertexCount() && !atWall; ++v) {
                    atWall =
                        mesh.IsBoundaryVertex(v) && glm::length(mesh.Vertex(v) - path.corners[c]) < 1e-4f;
                }
                EXPECT_TRUE(atWall) << "path " << i << " turns at " << path.corners[c].x << ", "
                                    << path.corners[c].z;
            }
            ExpectOnSurface(mesh, from, path.corners);
        }
    }
}

// A pathfinder reused across searches answers like a fresh one (its scratch state never leaks), and equal
// searches give equal corridors.
TEST(NavPath, ReusedPathfinderMatchesAFreshOne) {
    const HexBoardShape shape = GeneratedBoard(400, 3.0f, true);
    const NavMesh mesh = BuildBoard(shape);
    engine::NavPathfinder reused;
    std::uint32_t seed = 7;
    auto pick = [&] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % mesh.PolygonCount();
    };
    for (int i = 0; i < 200; ++i) {
        const std::uint32_t a = pick();
        const std::uint32_t b = pick();
        const NavPoint start{mesh.GetPolygon(a).centre, a};
        const NavPoint goal{mesh.GetPolygon(b).centre, b};
        std::vector<std::uint32_t> x;
        std::vector<std::uint32_t> y;
        engine::NavPathfinder fresh;
        ASSERT_TRUE(reused.FindCorridor(mesh, start, goal, x));
        ASSERT_TRUE(fresh.FindCorridor(mesh, start, goal, y));
        EXPECT_EQ(x, y);
        EXPECT_EQ(x.front(), a);
        EXPECT_EQ(x.back(), b);
        for (std::size_t k = 0; k + 1 < x.size(); ++k) {
            EXPECT_NE(mesh.EdgeTo(x[k], x[k + 1]), engine::kNoPolygon);
        }
    }
}

// The pathfinder keeps tables made from a mesh; rebuilt in place into another board with as many polygons,
// the mesh must be searched as it is now, exactly as a fresh pathfinder searches it.
TEST(NavPath, MeshRebuiltInPlaceIsSearchedAsItIsNow) {
    HexBoardShape before;
    before.columns = 6;
    before.rows = 6;
    before.holes = {{2, 2}, {2, 3}};
    HexBoardShape after = before;
    after.holes = {{3, 2}, {3, 3}};
    NavMesh mesh;
    engine::NavMeshBuilder builder;
    builder.Build(HexSoup(before), engine::NavBuildSettings{}, mesh);
    engine::NavPathfinder reused;
    std::vector<std::uint32_t> corridor;
    ASSERT_TRUE(reused.FindCorridor(mesh, mesh.ClosestPoint(before.Centre(0, 2)),
                                    mesh.ClosestPoint(before.Centre(5, 3)), corridor));
    const std::uint32_t polygons = mesh.PolygonCount();
    builder.Build(HexSoup(after), engine::NavBuildSettings{}, mesh);
    ASSERT_EQ(mesh.PolygonCount(), polygons);
    const std::pair<Vec3, Vec3> queries[] = {
        {after.Centre(0, 2), after.Centre(5, 3)},
        {after.Centre(2, 2), after.Centre(4, 3)},
        {after.Centre(2, 0), after.Centre(4, 5)},
    };
    for (const auto& [from, to] : queries) {
        const NavPoint start = mesh.ClosestPoint(from);
        const NavPoint goal = mesh.ClosestPoint(to);
        engine::NavPathfinder fresh;
        std::vector<std::uint32_t> expected;
        ASSERT_TRUE(fresh.FindCorridor(mesh, start, goal, expected));
        ASSERT_TRUE(reused.FindCorridor(mesh, start, goal, corridor));
        EXPECT_EQ(corridor, expected);
        for (std::size_t k = 0; k + 1 < corridor.size(); ++k) {
            EXPECT_NE(mesh.EdgeTo(corridor[k], corridor[k + 1]), engine::kNoPolygon);
        }
    }
}

// Corridors of many searches on two large boards, hashed and pinned: the search, its tightening and the
// corner flips decide the paths units walk in recorded games, so a faster search must find exactly these.
// Update the constants only for an intended change of behaviour.
TEST(NavPath, CorridorsMatchTheirPinnedHashes) {
    struct Case {
        const char* name;
        HexBoardShape shape;
        std::uint64_t hash;
    };
    const Case cases[] = {
        {"2,000 cells, flat-top", GeneratedBoard(2000), 3947432378111304710ull},
        {"400 cells 3 apart, pointy-top", GeneratedBoard(400, 3.0f, true), 10469631787112666810ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NavMesh mesh = BuildBoard(c.shape);
        engine::NavPathfinder finder;
        std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
        auto mix = [&](const void* data, std::size_t n) {
            const auto* bytes = static_cast<const unsigned char*>(data);
            for (std::size_t i = 0; i < n; ++i) {
                hash = (hash ^ bytes[i]) * 1099511628211ull;
            }
        };
        std::uint32_t seed = 2024;
        auto pick = [&] {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) % mesh.PolygonCount();
        };
        std::vector<std::uint32_t> corridor;
        for (int i = 0; i < 60; ++i) {
            const std::uint32_t a = pick();
            const std::uint32_t b = pick();
            // Off-centre points too, a third of the way to a corner, so that not every search is symmetric.
            const Vec3 ca = mesh.GetPolygon(a).centre;
            const Vec3 cb = mesh.GetPolygon(b).centre;
            const NavPoint start{i % 2 == 0 ? ca : ca + (mesh.Corner(a, i % 6) - ca) / 3.0f, a};
            const NavPoint goal{i % 3 == 0 ? cb : cb + (mesh.Corner(b, (i + 2) % 6) - cb) / 3.0f, b};
            const bool found = finder.FindCorridor(mesh, start, goal, corridor);
            mix(&found, 1);
            mix(corridor.data(), corridor.size() * sizeof(std::uint32_t));
        }
        EXPECT_EQ(hash, c.hash) << "hash " << hash;
    }
}

}  // namespace
}  // namespace hexhold_test
