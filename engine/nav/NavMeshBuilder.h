#pragma once
// Builds a NavMesh from world-space ground polygons. Corners closer than the weld tolerance become one
// vertex, edges that two polygons share (same two welded vertices, opposite directions) become portals, the
// rest are walls. Everything runs in input order with no hash-order or pointer dependence, so the same input
// always gives the same mesh, polygon numbering included. Polygons that share only part of an edge
// (T-junctions) are not joined. Regular hexagons on one lattice (a board's cells) take a shortcut that finds
// the shared corners and edges from each cell's place on the lattice; it gives the same mesh, bit for bit,
// and leaves whatever it cannot prove that for to the general build.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/nav/NavMesh.h"

namespace engine {

// Input polygons in one flat list: polygon i uses points [End(i - 1), End(i)).
struct NavPolygonSoup {
    std::vector<Vec3> points;
    std::vector<std::uint32_t> ends;

    void Add(const Vec3* corners, std::size_t count) {
        points.insert(points.end(), corners, corners + count);
        ends.push_back(static_cast<std::uint32_t>(points.size()));
    }
    void Clear() {
        points.clear();
        ends.clear();
    }
    std::uint32_t PolygonCount() const { return static_cast<std::uint32_t>(ends.size()); }
    std::uint32_t Begin(std::uint32_t i) const { return i == 0 ? 0 : ends[i - 1]; }
};

struct NavBuildSettings {
    // World units; corners closer than this (in 3D) are welded. Clamped to at least 1e-6.
    float weldTolerance = 0.01f;
    // Lookup grid cell size in world units; 0 picks about one polygon per cell.
    float gridCellSize = 0.0f;
    // Hexagons laid on a regular lattice (a board's cells) are joined by where they sit on it instead of by
    // looking their corners up; the surface is the same either way. Off only to compare the two builds.
    bool latticeShortcut = true;
};

enum class NavRejection : std::uint8_t {
    kTooFewCorners,  // fewer than three distinct corners after welding
    kDegenerate,     // no area seen from above (a vertical or collapsed polygon)
    kNotConvex,
    kNotFinite,
};

struct NavBuildReport {
    std::uint32_t inputPolygons = 0;
    std::uint32_t polygons = 0;
    std::uint32_t vertices = 0;
    std::uint32_t portals = 0;  // shared edges, each counted once
    bool onLattice = false;     // the polygons were regular hexagons on one lattice (see latticeShortcut)
    // Input index and reason of every polygon left out, in input order.
    std::vector<std::pair<std::uint32_t, NavRejection>> rejected;
};

const char* NavRejectionName(NavRejection reason);

class NavMeshBuilder {
  public:
    NavMeshBuilder();
    ~NavMeshBuilder();
    NavMeshBuilder(const NavMeshBuilder&) = delete;
    NavMeshBuilder& operator=(const NavMeshBuilder&) = delete;

    // Replaces `mesh` with the surface of `soup`. Never throws on bad geometry: such polygons are left out
    // and listed in the report. The builder keeps its working memory, and `mesh` its storage, for the next
    // build.
    NavBuildReport Build(const NavPolygonSoup& soup, const NavBuildSettings& settings, NavMesh& mesh);
    // The same with a builder made for the one call.
    static NavBuildReport BuildOnce(const NavPolygonSoup& soup, const NavBuildSettings& settings,
                                    NavMesh& mesh);
    // A hash of everything a build leaves in `mesh` (every array and setting, bit for bit), so a test can
    // pin the exact surface a change to the builder must keep.
    static std::uint64_t Fingerprint(const NavMesh& mesh);

  private:
    class Welder;
    struct CellRange {
        int x0, x1, z0, z1;
    };
    // Where AddRing writes an accepted polygon, and what it sums up over them.
    struct RingOutput {
        std::uint32_t* firstCorner;
        std::uint32_t* corner;
        Vec3* line;
        std::vector<NavMesh::Polygon>* polygons;
        double area;
        Vec2 lo;
        Vec2 hi;
        bool reversed;
    };
    template <std::size_t kN, bool kChecked, class Position>
    static bool AddRing(std::uint32_t source, std::uint32_t* ring, std::size_t count, Vec3* pts,
                        Position position, RingOutput& out, NavRejection& reason);
    // The bounds (x, z) of the finite points; returns whether every point is finite.
    static bool FiniteBounds(const std::vector<Vec3>& points, Vec2& lo, Vec2& hi);
    double AddPolygons(const NavPolygonSoup& soup, NavBuildReport& report, NavMesh& mesh, Vec2& lo, Vec2& hi);
    void Link(NavMesh& mesh, NavBuildReport& report);
    void BuildGrid(const NavBuildSettings& settings, double totalArea, Vec2 lo, Vec2 hi, NavMesh& mesh);
    // The whole build for hexagons on one lattice; returns false, having left `mesh` to be cleared, when the
    // input is anything else or could weld in any way the general build would not.
    static bool WelderIsExact(const NavPolygonSoup& soup, float tolerance, Vec2 lo, Vec2 hi);
    bool BuildOnLattice(const NavPolygonSoup& soup, float tolerance, NavBuildReport& report, NavMesh& mesh,
                        double& totalArea, Vec2& lo, Vec2& hi);

    std::unique_ptr<Welder> welder_;
    std::vector<std::uint32_t> rawToWelded_;
    std::vector<std::uint32_t> ring_;
    std::vector<Vec3> points_;
    std::vector<std::uint32_t> remap_;
    std::vector<std::uint32_t> owner_;
    std::vector<std::uint32_t> endVertex_;
    std::vector<std::uint32_t> outStart_;
    std::vector<std::uint32_t> outEdges_;
    std::vector<std::uint32_t> fill_;
    std::vector<std::uint32_t> twin_;
    std::vector<std::uint32_t> parent_;
    std::vector<CellRange> cellRanges_;
    // The lattice build's working memory: each polygon's lattice cell, the polygon on each cell, the welded
    // vertex on each lattice corner (two per cell), and the welded positions.
    std::vector<std::uint32_t> latticeCellOf_;
    std::vector<std::uint32_t> latticePolygon_;
    std::vector<std::uint32_t> latticeCorner_;
    std::unique_ptr<Vec3[]> latticeWelded_;
    std::size_t latticeWeldedCapacity_ = 0;
    // Set by AddPolygons: the welded ids are already in order of first use, so Link need not renumber.
    bool firstUseOrder_ = false;
};

}  // namespace engine
