/*
 * Builds navigation meshes from hex boards, hand-made sources and raw polygons, and checks their
 * polygons, joins, order and lookups. The first part goes through a scene: sources on objects are
 * gathered in hierarchy order and a surface builds a mesh from them. The second part hands a
 * polygon soup straight to the builder. Expected results come from brute-force counts, from a
 * second build by another route, or from pinned fingerprints that cover the mesh bit for bit.
 * Tests that use scenes of their own put the fixture's scene back as the active one when they
 * finish.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavWorld.h"
#include "support/NavHexBoard.h"

namespace hexhold_test {
namespace {

using engine::NavMesh;
using engine::Vec2;
using engine::Vec3;

// Cells, shared edges and corners a hex board must give, computed from the layout by brute force.
struct Expected {
    // One for each pair of touching cells, since two neighbours share a single edge.
    std::uint32_t portals = 0;
    // Corners after welding: a point where several cells meet counts once.
    std::uint32_t vertices = 0;
};

// Works from the layout alone and uses nothing of the builder, so a mistake there cannot hide in
// the expected values. Two neighbouring cells, for example, give 1 portal and 12 - 2 = 10
// vertices.
Expected ExpectedFor(const HexBoard& board) {
    Expected e;
    const auto& coords = board.coords;
    for (std::size_t i = 0; i < coords.size(); ++i) {
        // Starting at i + 1 visits each pair once, so a shared edge is not counted from both
        // sides.
        for (std::size_t j = i + 1; j < coords.size(); ++j) {
            if (board.shape.Adjacent(coords[i].first, coords[i].second, coords[j].first, coords[j].second)) {
                ++e.portals;
            }
        }
    }
    std::vector<Vec3> corners;
    const float r = board.shape.Radius();
    for (const auto& [c, row] : coords) {
        for (int k = 0; k < 6; ++k) {
            // Flat-top corners lie at 0, 60, 120 degrees and so on, pointy-top ones at 30, 90, 150
            // and so on.
            const float a =
                (60.0f * static_cast<float>(k) + (board.shape.pointyTop ? 30.0f : 0.0f)) * engine::kDegToRad;
            const Vec3 p = board.Centre(c, row) + Vec3(r * std::cos(a), 0.0f, r * std::sin(a));
            bool seen = false;
            for (const Vec3& q : corners) {
                // Neighbouring cells work out a shared corner from different centres, so the
                // results can differ by rounding. Anything closer than 0.001 counts as the same
                // corner, far less than the distance between two real ones.
                seen = seen || glm::length(p - q) < 1e-3f;
            }
            if (!seen) {
                corners.push_back(p);
            }
        }
    }
    e.vertices = static_cast<std::uint32_t>(corners.size());
    return e;
}

// GoogleTest makes a new fixture object for each test, so each one starts with an empty scene,
// which is made active before the test adds anything.
struct BoardFixture : ::testing::Test {
    engine::Scene scene;
    void SetUp() override { engine::Scene::SetActive(&scene); }
    // Puts the surface on an object of its own, apart from the board, and leaves the call to Build
    // to the test, which may want to change the scene first.
    engine::NavSurface* AddSurface() {
        return scene.CreateGameObject("Nav")->AddComponent<engine::NavSurface>();
    }
};

// Both cell orientations, with holes (cells never created) inside the board.
class HexBoardBuild : public BoardFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(HexBoardBuild, GivesOnePolygonPerCellJoinedExactlyWhereCellsTouch) {
    HexBoardShape shape;
    shape.columns = 6;
    shape.rows = 5;
    shape.pointyTop = GetParam();
    shape.holes = {{2, 2}, {3, 1}, {4, 3}};
    const HexBoard board = MakeHexBoard(scene, shape);
    engine::NavSurface* surface = AddSurface();
    ASSERT_TRUE(surface->Build());
    const NavMesh& mesh = *surface->Mesh();
    const Expected expected = ExpectedFor(board);

    // 6 times 5 cells less the 3 holes.
    ASSERT_EQ(mesh.PolygonCount(), 27u);
    EXPECT_EQ(surface->LastReport().portals, expected.portals);
    EXPECT_EQ(mesh.VertexCount(), expected.vertices);
    EXPECT_EQ(mesh.IslandCount(), 1u);
    for (std::uint32_t p = 0; p < mesh.PolygonCount(); ++p) {
        // Polygons follow the hierarchy: polygon p is cell p.
        const auto [c, r] = board.coords[p];
        EXPECT_LT(glm::length(mesh.GetPolygon(p).centre - board.Centre(c, r)), 1e-4f);
        for (std::uint32_t q = 0; q < mesh.PolygonCount(); ++q) {
            const auto [c2, r2] = board.coords[q];
            // EdgeTo gives kNoPolygon when p has no edge leading to q. Going through all ordered
            // pairs catches missing joins, surplus ones and joins that are known from one side
            // only.
            const bool joined = q != p && mesh.EdgeTo(p, q) != engine::kNoPolygon;
            EXPECT_EQ(joined, q != p && shape.Adjacent(c, r, c2, r2)) << "cells " << p << " and " << q;
        }
    }
}

// Runs the test once with flat-top cells (false) and once with pointy-top cells (true), and names
// the runs so that a failure says which.
INSTANTIATE_TEST_SUITE_P(FlatAndPointy, HexBoardBuild, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "PointyTop" : "FlatTop"; });

TEST_F(BoardFixture, FollowsTheHierarchyAndSkipsWhatIsInactive) {
    HexBoardShape shape;
    shape.columns = 4;
    shape.rows = 3;
    HexBoard board = MakeHexBoard(scene, shape);
    engine::NavSurface* surface = AddSurface();

    // The last cell moved first in the hierarchy becomes polygon 0.
    engine::GameObject* last = board.cells.back();
    // Only the hierarchy changes: board.cells keeps the order of creation, so the indices used
    // below still mean the same cells.
    last->transform()->SetSiblingIndex(0);
    ASSERT_TRUE(surface->Build());
    EXPECT_LT(glm::length(surface->Mesh()->GetPolygon(0).centre - last->transform()->Position()), 1e-4f);
    EXPECT_EQ(surface->Mesh()->PolygonCount(), 12u);

    // An inactive cell is a hole; its neighbours lose the shared edges.
    board.cells[5]->SetActive(false);
    ASSERT_TRUE(surface->Build());
    EXPECT_EQ(surface->Mesh()->PolygonCount(), 11u);
    // The count alone would not show which cell went, so this checks that no remaining polygon
    // sits where cell 5 was.
    for (std::uint32_t p = 0; p < surface->Mesh()->PolygonCount(); ++p) {
        EXPECT_GT(
            glm::length(surface->Mesh()->GetPolygon(p).centre - board.cells[5]->transform()->Position()),
            0.1f);
    }
    // A disabled source contributes nothing either.
    board.cells[6]->GetComponent<engine::NavMeshSource>()->SetEnabled(false);
    // Switching off the source is enough even though its object stays active. The polygons go from
    // 12 to 11 to 10 over the three builds.
    ASSERT_TRUE(surface->Build());
    EXPECT_EQ(surface->Mesh()->PolygonCount(), 10u);

    // An inactive board leaves an empty surface.
    board.root->SetActive(false);
    // With nothing to build from, Build returns false but still replaces the old mesh by an empty
    // one, so Mesh() can be used and has no polygons.
    EXPECT_FALSE(surface->Build());
    EXPECT_EQ(surface->Mesh()->PolygonCount(), 0u);
}

// Two boards of 3 by 3 cells lie one above the other. The surface sits on the root of the first,
// so it sees 9 cells when limited to its children and all 18 otherwise.
TEST_F(BoardFixture, ChildrenOnlySurfaceCollectsItsOwnSubtree) {
    HexBoardShape a;
    a.columns = 3;
    a.rows = 3;
    HexBoardShape b = a;
    b.height = 5.0f;
    HexBoard first = MakeHexBoard(scene, a);
    MakeHexBoard(scene, b);
    auto* surface = first.root->AddComponent<engine::NavSurface>();
    surface->collectChildrenOnly = true;
    ASSERT_TRUE(surface->Build());
    EXPECT_EQ(surface->Mesh()->PolygonCount(), 9u);
    surface->collectChildrenOnly = false;
    ASSERT_TRUE(surface->Build());
    EXPECT_EQ(surface->Mesh()->PolygonCount(), 18u);
    // Boards at different heights are not joined even where they overlap seen from above.
    EXPECT_EQ(surface->Mesh()->IslandCount(), 2u);
    // Polygons 0 to 8 belong to the first board and 9 to 17 to the second. Both boards have a cell
    // over the origin, so the height of the query decides: 4.8 is close to the board at 5, and 0.3
    // to the lower one.
    EXPECT_EQ(surface->Mesh()->FindPolygon(Vec3(0.0f, 4.8f, 0.0f)), 9u);
    EXPECT_EQ(surface->Mesh()->FindPolygon(Vec3(0.0f, 0.3f, 0.0f)), 0u);
}

// The same board always gives the same mesh, bit for bit, whether the mesh storage is new or reused.
TEST_F(BoardFixture, RebuildingGivesTheSameMesh) {
    MakeHexBoard(scene, GeneratedBoard(120, 2.0f, true));
    engine::NavSurface* surface = AddSurface();
    // Compares the vertices exactly, then the neighbour and the corner index at each edge. The
    // assertions on the counts leave only this lambda when they fail, which keeps the loops from
    // reading past the smaller mesh.
    auto same = [](const NavMesh& a, const NavMesh& b) {
        ASSERT_EQ(a.PolygonCount(), b.PolygonCount());
        ASSERT_EQ(a.VertexCount(), b.VertexCount());
        for (std::uint32_t v = 0; v < a.VertexCount(); ++v) {
            EXPECT_EQ(a.Vertex(v), b.Vertex(v));
        }
        for (std::uint32_t p = 0; p < a.PolygonCount(); ++p) {
            // Six edges per polygon are enough because the board consists of hexagons only.
            for (std::uint32_t e = 0; e < 6; ++e) {
                EXPECT_EQ(a.Neighbour(p, e), b.Neighbour(p, e));
                EXPECT_EQ(a.CornerVertex(p, e), b.CornerVertex(p, e));
            }
        }
    };
    ASSERT_TRUE(surface->Build());
    // Holding on to the first mesh keeps its storage from being overwritten by the next Build, so
    // the two results can be compared side by side.
    std::shared_ptr<const NavMesh> first = surface->Mesh();
    ASSERT_TRUE(surface->Build());
    const std::shared_ptr<const NavMesh> second = surface->Mesh();
    same(*first, *second);
    // Once nobody holds the first mesh its storage is reused.
    const NavMesh* storage = first.get();
    // The second mesh is still held here, so the third build cannot write into that one and must
    // go back to the storage released now.
    first.reset();
    ASSERT_TRUE(surface->Build());
    // Only the address is compared; the old pointer is never read through.
    EXPECT_EQ(surface->Mesh().get(), storage);
    same(*surface->Mesh(), *second);
}

// The exact surfaces of a few boards, pinned: the pinned game runs walk on these polygons, so a faster
// builder or source ordering must give them bit for bit (vertices, polygon order, corners, adjacency, the
// lookup grid). A deliberate change of the surface re-pins the figures here and the pinned runs with them.
TEST_F(BoardFixture, BuiltSurfacesArePinned) {
    struct Case {
        const char* name;
        HexBoardShape shape;
        // The builder's fingerprint of the expected mesh. The message on a failure prints the new
        // value in hexadecimal, ready to be copied here.
        std::uint64_t fingerprint;
    };
    const Case cases[] = {
        {"500 flat cells, centres 2 apart", GeneratedBoard(500, 2.0f), 0xc67ffa4ca13aede6ull},
        {"2000 pointy cells, centres 3 apart", GeneratedBoard(2000, 3.0f, true), 0xf5f88e1c75c2f4c2ull},
    };
    for (const Case& c : cases) {
        // Each case gets a scene of its own, so the cells of one board cannot end up in the mesh
        // of the next.
        engine::Scene local;
        engine::Scene::SetActive(&local);
        MakeHexBoard(local, c.shape);
        auto* surface = local.CreateGameObject("Nav")->AddComponent<engine::NavSurface>();
        ASSERT_TRUE(surface->Build());
        // Boards take the lattice shortcut, so these pins hold it to the general build's surfaces.
        EXPECT_TRUE(surface->LastReport().onLattice) << c.name;
        EXPECT_EQ(engine::NavMeshBuilder::Fingerprint(*surface->Mesh()), c.fingerprint)
            << c.name << ": 0x" << std::hex << engine::NavMeshBuilder::Fingerprint(*surface->Mesh());
    }
    // The last local scene is gone, so the active pointer must not be left on it.
    engine::Scene::SetActive(&scene);
}

// The polygon order follows the hierarchy however the sources joined: cells moved among their siblings,
// re-parented under another cell, a root with its own source, an object with two sources, a cell destroyed
// (its source leaves the middle of the list), an inactive cell.
TEST_F(BoardFixture, PolygonOrderFollowsAReshuffledHierarchy) {
    // Created before the board, but moved behind it further down, so the order of joining and the
    // order in the hierarchy disagree.
    engine::GameObject* lone = scene.CreateGameObject("lone");
    lone->AddComponent<engine::NavMeshSource>()->vertices = {Vec2(0, 0), Vec2(2, 0), Vec2(2, 2), Vec2(0, 2)};
    lone->transform()->SetPosition(Vec3(-10.0f, 0.0f, 0.0f));
    HexBoardShape shape;
    shape.columns = 6;
    shape.rows = 5;
    shape.holes = {{2, 2}};
    HexBoard board = MakeHexBoard(scene, shape);
    lone->transform()->SetSiblingIndex(1);  // after the board
    board.cells[20]->transform()->SetSiblingIndex(0);
    board.cells[3]->transform()->SetSiblingIndex(11);
    // Cell 7 goes under cell 12 and then cell 8 under cell 7, which puts sources at three depths
    // below the board's root.
    board.cells[7]->transform()->SetParent(board.cells[12]->transform());
    board.cells[8]->transform()->SetParent(board.cells[7]->transform());
    // A second source on the same object must give a polygon of its own; the two are told apart by
    // their place among the components.
    auto* second = board.cells[12]->AddComponent<engine::NavMeshSource>();
    second->sides = 3;
    second->radius = 0.5f;
    auto* onRoot = board.root->AddComponent<engine::NavMeshSource>();
    onRoot->sides = 4;
    // Lifts this square well above the cells, so it is not welded to their corners.
    onRoot->height = 3.0f;
    // Destroyed at once and before the build, so its source has already left the world's list when
    // the sources are gathered.
    scene.DestroyImmediate(board.cells[1]);
    board.cells[15]->SetActive(false);
    engine::NavSurface* surface = AddSurface();
    ASSERT_TRUE(surface->Build());
    // The board has 29 cells. One is destroyed and one inactive, which leaves 27; the second
    // source on cell 12, the one on the root and the lone square bring it to 30.
    EXPECT_EQ(surface->Mesh()->PolygonCount(), 30u);
    EXPECT_EQ(engine::NavMeshBuilder::Fingerprint(*surface->Mesh()), 0xe88f47f002c425c9ull)
        << "0x" << std::hex << engine::NavMeshBuilder::Fingerprint(*surface->Mesh());
}

// The key the sources are ordered by, spelled out: sibling indices from the root down, then the source's
// index among its object's components, compared as sequences.
std::vector<int> HierarchyKey(const engine::NavMeshSource* source) {
    // An object at sibling index 0 under root 2, with the source as component 1, gives {2, 0, 1}.
    // A source on that object's first child gives {2, 0, 0, 1}, which compares as smaller, so a
    // child can come before its parent here.
    std::vector<int> key;
    // Climbs from the object to its root and inserts each index at the front, so the key reads
    // from the root down.
    for (const engine::GameObject* go = source->gameObject(); go != nullptr; go = go->Parent()) {
        key.insert(key.begin(), go->transform()->GetSiblingIndex());
    }
    const auto& comps = source->gameObject()->Components();
    key.push_back(static_cast<int>(
        std::find_if(comps.begin(), comps.end(), [&](const auto& c) { return c.get() == source; }) -
        comps.begin()));
    return key;
}

// However the sources joined the scene, they come out in hierarchy order: a family reversed (every lookup
// out of order, so the sibling indices come from a map), a chain deeper than the short keys hold, and cells
// moved, re-parented and destroyed.
TEST_F(BoardFixture, SourcesComeOutInHierarchyOrderHoweverTheyJoined) {
    // Each cell in turn is moved to the front, so the one created last ends up first.
    auto reversed = [](engine::Scene& s) {
        HexBoard board = MakeHexBoard(s, GeneratedBoard(300));
        for (engine::GameObject* cell : board.cells) {
            cell->transform()->SetSiblingIndex(0);
        }
    };
    // Builds 40 levels. Each adds a child that carries on the chain and a sibling beside it, both
    // with a source, which makes 80 sources at 40 different depths.
    auto deep = [](engine::Scene& s) {
        engine::GameObject* parent = s.CreateGameObject("top");
        for (int depth = 0; depth < 40; ++depth) {
            engine::GameObject* child =
                s.CreateGameObject("level" + std::to_string(depth), parent->transform());
            child->AddComponent<engine::NavMeshSource>();
            child->transform()->SetPosition(Vec3(3.0f * static_cast<float>(depth), 0.0f, 0.0f));
            s.CreateGameObject("sibling", parent->transform())->AddComponent<engine::NavMeshSource>();
            parent = child;
        }
    };
    auto shuffled = [](engine::Scene& s) {
        HexBoard board = MakeHexBoard(s, GeneratedBoard(200));
        for (std::size_t i = 0; i < board.cells.size(); i += 7) {
            // Spreads the moved cells over the whole family: with 200 cells, cell 7 goes to place
            // 217 % 200 = 17 and cell 14 to 434 % 200 = 34.
            board.cells[i]->transform()->SetSiblingIndex(static_cast<int>((i * 31) % board.cells.size()));
        }
        board.cells[5]->transform()->SetParent(board.cells[40]->transform());
        // The object that has just become a parent gets a second source, so the order must settle
        // both its components and its child.
        board.cells[40]->AddComponent<engine::NavMeshSource>();
        s.DestroyImmediate(board.cells[90]);
        s.DestroyImmediate(board.cells[3]);
    };
    // The lambdas capture nothing, so they convert to plain function pointers and fit in one
    // table.
    const std::pair<const char*, void (*)(engine::Scene&)> cases[] = {
        {"reversed", reversed}, {"deep", deep}, {"shuffled", shuffled}};
    for (const auto& [name, make] : cases) {
        engine::Scene local;
        engine::Scene::SetActive(&local);
        make(local);
        const std::vector<engine::NavMeshSource*> sources =
            engine::NavWorld::For(local).ActiveSources(nullptr);
        // Without this a source that went missing would not be noticed, because the remaining ones
        // would still be in order.
        EXPECT_EQ(sources.size(), local.FindObjectsOfType<engine::NavMeshSource>().size()) << name;
        for (std::size_t i = 1; i < sources.size(); ++i) {
            // Strictly smaller for each neighbouring pair, which proves the whole list is sorted
            // and that no source appears twice.
            EXPECT_LT(HierarchyKey(sources[i - 1]), HierarchyKey(sources[i])) << name << " at " << i;
        }
    }
    engine::Scene::SetActive(&scene);
}

// Follows corners from the source's settings through scale, rotation and position into the soup,
// then tries the settings that leave no polygon.
TEST_F(BoardFixture, SourcePolygonFollowsItsSettingsAndTransform) {
    engine::GameObject* go = scene.CreateGameObject("tile");
    go->transform()->SetPosition(Vec3(10.0f, 1.0f, 0.0f));
    go->transform()->SetEulerAngles(Vec3(0.0f, 90.0f, 0.0f));  // local +x turns to world -z
    go->transform()->SetLocalScale(Vec3(2.0f));
    auto* source = go->AddComponent<engine::NavMeshSource>();
    source->sides = 4;
    source->radius = 1.0f;
    source->angleOffsetDegrees = 0.0f;
    source->height = 0.25f;
    // Corners at local (1,0), (0,1), (-1,0), (0,-1), exact at quarter turns.
    const std::vector<Vec2>& local = source->LocalPolygon();
    ASSERT_EQ(local.size(), 4u);
    // Compared exactly: quarter turns must not carry the tiny errors that sine and cosine leave in
    // floats.
    EXPECT_EQ(local[1], Vec2(0.0f, 1.0f));
    EXPECT_EQ(local[2], Vec2(-1.0f, 0.0f));

    engine::NavPolygonSoup soup;
    ASSERT_TRUE(source->AppendWorldPolygon(soup));
    ASSERT_EQ(soup.points.size(), 4u);
    EXPECT_NEAR(soup.points[0].x, 10.0f, 1e-5f);
    // The height is scaled along with the corners: 1 + 0.25 * 2 = 1.5.
    EXPECT_NEAR(soup.points[0].y, 1.5f, 1e-5f);
    // Local corner (1, 0) is doubled to 2 along x, the turn takes +x to -z, and the position adds
    // 10 in x, which gives (10, -2) on the ground.
    EXPECT_NEAR(soup.points[0].z, -2.0f, 1e-5f);
    // Local corner (0, 1) points along +z, which the turn takes to +x, so it lands at 10 + 2 = 12
    // with z at 0.
    EXPECT_NEAR(soup.points[1].x, 12.0f, 1e-5f);
    EXPECT_NEAR(soup.points[1].z, 0.0f, 1e-5f);

    // An explicit list wins over the regular polygon; too few corners describe nothing.
    source->vertices = {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1)};
    EXPECT_EQ(source->LocalPolygon().size(), 3u);
    // An empty list hands control back to sides and radius, which the next checks depend on.
    source->vertices.clear();
    source->sides = 2;
    EXPECT_TRUE(source->LocalPolygon().empty());
    source->sides = 6;
    source->radius = -1.0f;
    // A radius below zero gives nothing to append, and the call says so by returning false.
    EXPECT_FALSE(source->AppendWorldPolygon(soup));
}

// A source that cannot be used must not spoil the build: the good cell still gets its polygon, and
// each of the others is named in one warning.
TEST_F(BoardFixture, UnusableSourcesAreLeftOutWithAWarning) {
    std::vector<std::string> logged;
    // The sink writes into a local vector, so the previous one is kept and put back below, before
    // any check that could leave the test early.
    auto previous =
        engine::Log::SetSink([&](engine::LogLevel, std::string_view m) { logged.emplace_back(m); });
    engine::GameObject* good = scene.CreateGameObject("good");
    good->AddComponent<engine::NavMeshSource>();
    engine::GameObject* dart = scene.CreateGameObject("dart");
    // The corner (1, 1) lies inside the triangle of the other three, since 1 + 1 is less than 4,
    // so the outline has a dent.
    dart->AddComponent<engine::NavMeshSource>()->vertices = {Vec2(0, 0), Vec2(4, 0), Vec2(1, 1), Vec2(0, 4)};
    dart->transform()->SetPosition(Vec3(20.0f, 0.0f, 0.0f));
    engine::GameObject* wall = scene.CreateGameObject("wall");
    wall->AddComponent<engine::NavMeshSource>();
    wall->transform()->SetEulerAngles(Vec3(90.0f, 0.0f, 0.0f));  // stood upright: no area seen from above
    wall->transform()->SetPosition(Vec3(-20.0f, 0.0f, 0.0f));
    engine::NavSurface* surface = AddSurface();
    EXPECT_TRUE(surface->Build());
    engine::Log::SetSink(previous);

    EXPECT_EQ(surface->Mesh()->PolygonCount(), 1u);
    // Exactly one message for each bad source. They come in the order of the hierarchy, the dart
    // before the wall, which the two index lookups below depend on.
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[0].find("/dart"), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("not convex"), std::string::npos) << logged[0];
    EXPECT_NE(logged[1].find("/wall"), std::string::npos) << logged[1];
}

// ------------------------------------------------------------------------------------------------------------
// The builder on raw polygons

engine::NavBuildReport BuildSoup(const std::vector<std::vector<Vec3>>& polys, NavMesh& mesh,
                                 float tolerance = 0.01f) {
    // The place of a polygon in the list becomes its index in the soup, and this is the number
    // that rejections and a polygon's source refer to.
    engine::NavPolygonSoup soup;
    for (const auto& p : polys) {
        soup.Add(p.data(), p.size());
    }
    engine::NavBuildSettings settings;
    settings.weldTolerance = tolerance;
    return engine::NavMeshBuilder::BuildOnce(soup, settings, mesh);
}

// Lists the corners along +x first and then along +z; the flag reverses that order without moving
// any corner.
std::vector<Vec3> Square(float x, float z, float size, bool clockwise = false) {
    std::vector<Vec3> s = {Vec3(x, 0, z), Vec3(x + size, 0, z), Vec3(x + size, 0, z + size),
                           Vec3(x, 0, z + size)};
    if (clockwise) {
        std::reverse(s.begin(), s.end());
    }
    return s;
}

// With the default tolerance of 0.01 a gap of 0.005 is closed and one of 0.05 stays open. The
// second case also reverses one square, so the join must not depend on the direction of the
// corners.
TEST(NavMeshBuilder, WeldsWithinTheToleranceWhateverTheWinding) {
    struct Case {
        float gap;
        bool clockwise;
        bool joined;
    };
    for (const Case& c : {Case{0.0f, false, true}, Case{0.005f, true, true}, Case{0.05f, false, false}}) {
        NavMesh mesh;
        const auto report = BuildSoup({Square(0, 0, 1), Square(1.0f + c.gap, 0, 1, c.clockwise)}, mesh);
        ASSERT_EQ(mesh.PolygonCount(), 2u);
        EXPECT_EQ(report.portals, c.joined ? 1u : 0u) << "gap " << c.gap;
        EXPECT_EQ(mesh.IslandCount(), c.joined ? 1u : 2u);
        // Two squares have 8 corners. Welding the common edge merges two pairs and leaves 6.
        EXPECT_EQ(mesh.VertexCount(), c.joined ? 6u : 8u);
    }
}

TEST(NavMeshBuilder, ReportsEveryPolygonItCannotUse) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    NavMesh mesh;
    const auto report = BuildSoup(
        {
            Square(0, 0, 1),
            {Vec3(5, 0, 0), Vec3(6, 0, 0), Vec3(7, 0, 0)},                 // collinear
            {Vec3(5, 0, 5), Vec3(9, 0, 5), Vec3(6, 0, 6), Vec3(5, 0, 9)},  // dart
            {Vec3(0, 0, 9), Vec3(0.001f, 0, 9), Vec3(0.001f, 0, 9.001f)},  // welds to a point
            {Vec3(0, 0, 20), Vec3(1, nan, 20), Vec3(1, 0, 21)},            // not finite
            {Vec3(0, 0, 30), Vec3(1, 0, 30), Vec3(1, 1, 30)},              // vertical
            Square(1, 0, 1),
        },
        mesh);
    using engine::NavRejection;
    // Pairs of input index and reason, in the order of the input. Index 3 has corners only 0.001
    // apart, well under the tolerance, so welding leaves it with fewer than three.
    const std::vector<std::pair<std::uint32_t, NavRejection>> expected = {{1, NavRejection::kDegenerate},
                                                                          {2, NavRejection::kNotConvex},
                                                                          {3, NavRejection::kTooFewCorners},
                                                                          {4, NavRejection::kNotFinite},
                                                                          {5, NavRejection::kDegenerate}};
    EXPECT_EQ(report.rejected, expected);
    ASSERT_EQ(mesh.PolygonCount(), 2u);
    // The rejected inputs leave no gaps in the mesh: its second polygon is input 6, and the source
    // index leads back to it. That square touches the first one at x = 1, hence the single portal.
    EXPECT_EQ(mesh.GetPolygon(1).source, 6u);
    EXPECT_EQ(report.portals, 1u);
}

TEST(NavMeshBuilder, SlopedPolygonsCarryTheirHeight) {
    NavMesh mesh;
    // A ramp rising 1 in x over 2 units, joined to a flat square at its low side.
    BuildSoup({{Vec3(0, 0, 0), Vec3(2, 1, 0), Vec3(2, 1, 1), Vec3(0, 0, 1)}, Square(-1, 0, 1)}, mesh);
    ASSERT_EQ(mesh.PolygonCount(), 2u);
    // Halfway up the ramp, at x = 1 of 2, the height is half the rise.
    EXPECT_NEAR(mesh.HeightAt(0, 1.0f, 0.5f), 0.5f, 1e-5f);
    EXPECT_NE(mesh.EdgeTo(0, 1), engine::kNoPolygon);
    const engine::NavPoint p = mesh.ClosestPoint(Vec3(1.5f, 3.0f, 0.5f));
    EXPECT_EQ(p.polygon, 0u);
    // The answer lies straight below the query: at x = 1.5 the ramp is 1.5 / 2 = 0.75 high. The
    // truly nearest point of the ramp in space would be on its upper edge, at height 1.
    EXPECT_NEAR(p.position.y, 0.75f, 1e-5f);
}

// Raw polygons that take every path of the builder, pinned bit for bit: corners welded across grid cells and
// in chains, both windings, a slope, an edge three polygons share, a polygon listed twice, rejected ones, and
// a spread too wide for the dense weld grid.
TEST(NavMeshBuilder, BuildsOfAwkwardInputArePinned) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The first three squares stand 0.004 and 0.007 apart in x, both under the tolerance of 0.01.
    // The last entry has five corners, two of which nearly coincide and weld, so it should end up
    // with four.
    std::vector<std::vector<Vec3>> polys = {
        Square(0, 0, 1),
        Square(1.004f, 0.003f, 1, true),
        Square(2.011f, -0.002f, 1),
        {Vec3(0, 0, 1), Vec3(1, 0, 1), Vec3(0.5f, 0, 2)},
        {Vec3(1, 0, 1), Vec3(0, 0, 1), Vec3(0.5f, 0, 0.5f)},
        {Vec3(0, 0, 1), Vec3(1, 0, 1), Vec3(0.5f, 0, 3)},
        Square(5, 0, 1),
        Square(5, 0, 1),
        {Vec3(3, 0, 0), Vec3(5, 1, 0), Vec3(5, 1, 1), Vec3(3, 0, 1)},
        {Vec3(8, 0, 0), Vec3(9, 0, 0), Vec3(10, 0, 0)},
        {Vec3(8, 0, 5), Vec3(12, 0, 5), Vec3(9, 0, 6), Vec3(8, 0, 9)},
        {Vec3(0, 0, 20), Vec3(1, nan, 20), Vec3(1, 0, 21)},
        {Vec3(0.3199f, 0, 7), Vec3(1.3f, 0, 7), Vec3(1.3f, 0, 8), Vec3(0.3201f, 0, 8.0001f),
         Vec3(0.3199f, 0, 8)},
    };
    NavMesh mesh;
    BuildSoup(polys, mesh);
    const std::uint64_t dense = engine::NavMeshBuilder::Fingerprint(mesh);
    // The same input with a tolerance twenty times as wide, so more corners fall together. The
    // mesh object is used again, so nothing of the previous build may remain in it.
    BuildSoup(polys, mesh, 0.2f);
    const std::uint64_t coarse = engine::NavMeshBuilder::Fingerprint(mesh);
    // A square a million units away stretches the bounds so far that the weld grid has to take its
    // sparse form, while the tolerance returns to the default.
    polys.push_back(Square(1.0e6f, 1.0e6f, 1));
    BuildSoup(polys, mesh);
    const std::uint64_t sparse = engine::NavMeshBuilder::Fingerprint(mesh);
    EXPECT_EQ(dense, 0x2f120d86dcfea5d6ull) << "0x" << std::hex << dense;
    EXPECT_EQ(coarse, 0xe384d4ec69481b52ull) << "0x" << std::hex << coarse;
    EXPECT_EQ(sparse, 0xd51277a575090939ull) << "0x" << std::hex << sparse;
}

// Hexagons on a lattice take a shortcut past the corner lookups; it must give the general build's surface
// bit for bit, and step aside for whatever it cannot prove that for. Each case is a small board bent one way,
// built both ways.
TEST(NavMeshBuilder, LatticeShortcutGivesTheGeneralBuild) {
    using Soup = engine::NavPolygonSoup;
    // Moves (or, with `scale`, resizes) polygon i of the soup.
    auto shift = [](Soup& soup, std::uint32_t i, Vec3 by, float scale = 1.0f) {
        // The mean of the corners. Dividing by 6 makes this lambda fit for hexagons only.
        Vec3 centre(0.0f);
        for (std::uint32_t k = soup.Begin(i); k < soup.ends[i]; ++k) {
            centre += soup.points[k] / 6.0f;
        }
        for (std::uint32_t k = soup.Begin(i); k < soup.ends[i]; ++k) {
            // Scales about the cell's own centre and then moves it, so the two changes do not
            // affect each other.
            soup.points[k] = centre + (soup.points[k] - centre) * scale + by;
        }
    };
    // Copies a soup and lets the callback edit the corners of each polygon on the way. A polygon
    // whose corners are cleared is dropped, and the ones after it move up by one index.
    auto rebuild = [](const Soup& from, auto&& keep) {
        Soup soup;
        for (std::uint32_t i = 0; i < from.PolygonCount(); ++i) {
            std::vector<Vec3> corners(from.points.begin() + from.Begin(i),
                                      from.points.begin() + from.ends[i]);
            keep(i, corners);
            if (!corners.empty()) {
                soup.Add(corners.data(), corners.size());
            }
        }
        return soup;
    };
    HexBoardShape shape;
    shape.columns = 7;
    shape.rows = 6;
    shape.holes = {{2, 2}, {3, 2}, {5, 4}};
    const Soup board = HexSoup(shape);
    HexBoardShape pointy = shape;
    pointy.pointyTop = true;
    pointy.spacing = 3.0f;
    pointy.height = 2.5f;

    struct Case {
        const char* name;
        Soup soup;
        float tolerance;
        float gridCellSize;
        // Whether the shortcut is expected to take the case; false means that the general build
        // must have done the work.
        bool onLattice;
    };
    std::vector<Case> cases;
    cases.push_back({"a board with gaps", board, 0.01f, 0.0f, true});
    cases.push_back({"pointy cells, raised, centres 3 apart", HexSoup(pointy), 0.01f, 0.0f, true});
    cases.push_back({"a wide tolerance and a fixed grid", board, 0.25f, 1.5f, true});
    cases.push_back({"a tolerance wider than a quarter of an edge", board, 0.4f, 0.0f, false});
    cases.push_back({"one cell", rebuild(board, [](std::uint32_t i, auto& c) { c.resize(i == 0 ? 6 : 0); }),
                     0.01f, 0.0f, true});
    cases.push_back({"cells in another order",
                     rebuild(board,
                             [&](std::uint32_t i, auto& c) {
                                 // The board has 7 * 6 - 3 = 39 cells, and 17 has no common factor
                                 // with 39, so each cell is used exactly once: place 1 gets cell
                                 // 17, place 2 cell 34, place 3 cell 12.
                                 const std::uint32_t from = (i * 17) % board.PolygonCount();
                                 c.assign(board.points.begin() + board.Begin(from),
                                          board.points.begin() + board.ends[from]);
                             }),
                     0.01f, 0.0f, true});
    cases.push_back(
        {"the corners of each cell turned by one",
         rebuild(board, [](std::uint32_t, auto& c) { std::rotate(c.begin(), c.begin() + 1, c.end()); }),
         0.01f, 0.0f, true});
    cases.push_back({"clockwise cells",
                     rebuild(board, [](std::uint32_t, auto& c) { std::reverse(c.begin(), c.end()); }), 0.01f,
                     0.0f, false});
    cases.push_back({"a cell listed twice",
                     rebuild(board,
                             [&](std::uint32_t i, auto& c) {
                                 // Cell 9 is replaced by a copy of cell 4, so the board has one
                                 // cell twice and a gap where cell 9 was.
                                 if (i == 9) {
                                     c.assign(board.points.begin() + board.Begin(4),
                                              board.points.begin() + board.ends[4]);
                                 }
                             }),
                     0.01f, 0.0f, false});
    cases.push_back({"a square among the cells",
                     rebuild(board,
                             [](std::uint32_t i, auto& c) {
                                 if (i == 5) {
                                     c = Square(c[0].x, c[0].z, 1.0f);
                                 }
                             }),
                     0.01f, 0.0f, false});
    // Moves within the tolerance still weld; a move past it leaves the cell's corners apart, and a larger one
    // takes it off the lattice.
    for (const float by : {0.004f, 0.05f, 0.3f}) {
        Case c{by < 0.01f ? "a cell moved within the tolerance"
                          : (by < 0.1f ? "a cell moved past the tolerance" : "a cell moved off the lattice"),
               board, 0.01f, 0.0f, by < 0.01f};
        // The move is about 1.12 times by in length: 0.0045 for the first case, which is under the
        // tolerance of 0.01, then 0.056 and 0.34, which are over it.
        shift(c.soup, 11, Vec3(by, 0.0f, -by * 0.5f));
        cases.push_back(c);
    }
    {
        Case c{"a cell raised", board, 0.01f, 0.0f, false};
        shift(c.soup, 11, Vec3(0.0f, 0.5f, 0.0f));
        cases.push_back(c);
        Case smaller{"a smaller cell", board, 0.01f, 0.0f, false};
        shift(smaller.soup, 11, Vec3(0.0f), 0.9f);
        cases.push_back(smaller);
        Case first{"the first cell smaller", board, 0.01f, 0.0f, false};
        shift(first.soup, 0, Vec3(0.0f), 0.95f);
        cases.push_back(first);
    }
    {
        // The whole board turned by about 17 degrees and carried far from the origin.
        Case c{"a turned board far away", board, 0.01f, 0.0f, true};
        const float s = std::sin(0.3f);
        const float co = std::cos(0.3f);
        // Turns the points about the vertical axis and then moves them, leaving heights alone. At
        // such distances floats are coarser, so corners that should coincide differ more than near
        // the origin.
        for (Vec3& p : c.soup.points) {
            p = Vec3(co * p.x - s * p.z + 3000.0f, p.y, s * p.x + co * p.z - 2000.0f);
        }
        cases.push_back(c);
        Case bad{"a corner that is not a number", board, 0.01f, 0.0f, false};
        // Point 40 is corner 4 of polygon 6, as 6 * 6 + 4 = 40. That polygon is rejected, so this
        // case also compares the lists of rejections.
        bad.soup.points[40].z = std::numeric_limits<float>::quiet_NaN();
        cases.push_back(bad);
    }

    for (const Case& c : cases) {
        engine::NavBuildSettings settings;
        settings.weldTolerance = c.tolerance;
        settings.gridCellSize = c.gridCellSize;
        NavMesh fast;
        const engine::NavBuildReport fastReport = engine::NavMeshBuilder::BuildOnce(c.soup, settings, fast);
        // The one setting that differs between the two builds, so any difference in the results
        // comes from the shortcut.
        settings.latticeShortcut = false;
        NavMesh general;
        const engine::NavBuildReport generalReport =
            engine::NavMeshBuilder::BuildOnce(c.soup, settings, general);
        // Shows which route the first build took. Without it a shortcut that never applied would
        // pass, because two general builds would be compared.
        EXPECT_EQ(fastReport.onLattice, c.onLattice) << c.name;
        EXPECT_FALSE(generalReport.onLattice) << c.name;
        EXPECT_EQ(engine::NavMeshBuilder::Fingerprint(fast), engine::NavMeshBuilder::Fingerprint(general))
            << c.name;
        EXPECT_EQ(fastReport.portals, generalReport.portals) << c.name;
        EXPECT_EQ(fastReport.vertices, generalReport.vertices) << c.name;
        EXPECT_EQ(fastReport.rejected, generalReport.rejected) << c.name;
        // Rules out that the two meshes agree only because both are empty.
        EXPECT_GT(general.PolygonCount(), 0u) << c.name;
    }
}

// The grid answers exactly what a scan over every polygon answers.
TEST(NavMeshBuilder, LookupsMatchAFullScan) {
    HexBoardShape shape = GeneratedBoard(150);
    shape.holes.emplace_back(6, 0);
    NavMesh mesh;
    engine::NavBuildSettings settings;
    engine::NavMeshBuilder::BuildOnce(HexSoup(shape), settings, mesh);
    ASSERT_GT(mesh.PolygonCount(), 100u);

    // A fixed seed gives the same queries on each run, so a failure can be repeated.
    std::uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits divided by 2 to the 24th give a value from 0 up to but not including
        // 1, and a float holds each of them exactly.
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 2000; ++i) {
        // Covers x from -8 to 32, y from -1 to 1 and z from -8 to 34, so some queries fall beside
        // the board or into its hole.
        const Vec3 q(-8.0f + next() * 40.0f, next() * 2.0f - 1.0f, -8.0f + next() * 42.0f);
        std::uint32_t inside = engine::kNoPolygon;
        float best = std::numeric_limits<float>::max();
        for (std::uint32_t p = 0; p < mesh.PolygonCount(); ++p) {
            // Keeps the first polygon that contains the point. On a shared edge that is the one
            // with the lowest index, and the grid lookup must choose the same.
            if (inside == engine::kNoPolygon && mesh.Contains(p, Vec2(q.x, q.z))) {
                inside = p;
            }
            best = std::min(best, glm::length(mesh.ClosestPointOnPolygon(p, q) - q));
        }
        // Outside the board both sides must give kNoPolygon, so a lookup that returns a nearby
        // polygon instead fails here.
        EXPECT_EQ(mesh.FindPolygon(q), inside) << q.x << " " << q.z;
        const engine::NavPoint c = mesh.ClosestPoint(q);
        ASSERT_TRUE(c.Valid());
        // Compares distances and not positions, because two points of the mesh can be equally near
        // to a query.
        EXPECT_NEAR(glm::length(c.position - q), best, 1e-4f) << q.x << " " << q.z;
    }
}

}  // namespace
}  // namespace hexhold_test
