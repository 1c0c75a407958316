#pragma once
// A* over the polygons of a NavMesh. A polygon is entered where the straight line from the point its
// predecessor was entered at towards the goal crosses the edge between them (kept to the edge), the cost is
// the length of the walk through those points and the heuristic the straight distance from there to the
// goal. On open ground the walk counted is the straight line itself, so the search keeps to it instead of
// spreading over the many zigzags through edge midpoints that cost about the same on a grid of equal cells,
// and the corridor it finds mostly passes each hole on the side the shortest path does. The open list is
// ordered by (estimate, polygon index), so equal estimates always resolve the same way. The corridor is then
// tightened: where its straightened path turns at corners between cells, the polygons under the sight line
// from the corner at a wall before them (or the start) to the one after them (or the goal) replace that
// stretch, and where the path still turns at such a corner, the corridor is taken round its other side. The
// straightened path then turns only at walls. The pathfinder keeps its scratch arrays between searches, and
// the tables it derives from a mesh (each polygon's edges with their ends and the polygons across) until the
// mesh's revision changes; one instance serves one mesh at a time.
#include <cstdint>
#include <vector>

#include "engine/nav/FunnelWalk.h"
#include "engine/nav/NavFunnel.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavPathfinder {
  public:
    // Fills `corridor` with the polygons from start.polygon to goal.polygon (both included) and returns true;
    // false (corridor empty) when either point is off the surface or they lie on different islands.
    bool FindCorridor(const NavMesh& mesh, const NavPoint& start, const NavPoint& goal,
                      std::vector<std::uint32_t>& corridor);

    // Polygons expanded by the last search (for tests and benchmarks).
    std::uint32_t LastExpanded() const { return expanded_; }
    // Corner flips made by the last search (for tests and benchmarks). A search makes at most kMaxFlips; one
    // that needs more keeps a corridor whose path may still turn at corners between cells.
    std::uint32_t LastFlips() const { return flips_; }
    static constexpr std::uint32_t kMaxFlips = 64;

  private:
    void Shorten(const NavMesh& mesh, const NavPoint& start, const NavPoint& goal,
                 std::vector<std::uint32_t>& corridor);
    // Takes the corridor round the other side of the first inner corner the path turns at; false when the
    // path turns only at walls.
    bool FlipInnerCorner(const NavMesh& mesh, const NavPoint& start, const NavPoint& goal,
                         std::vector<std::uint32_t>& corridor);
    // Takes the corridor round the other side of corner c of the straightened path (in corners_) when that
    // corner is between cells; false when it is at a wall or cannot be gone round.
    bool FlipAt(const NavMesh& mesh, std::size_t c, Vec3 start, const NavPoint& goal,
                std::vector<std::uint32_t>& corridor);
    // The sine of the smallest turn a corner is flipped for.
    static constexpr float kStraightOn = 1e-4f;
    NavPortal PortalOrGoal(const NavMesh& mesh, std::uint32_t from, std::uint32_t to, Vec3 goal) const;

    // Works out the tables below for `mesh` unless they are those of its revision already.
    void Prepare(const NavMesh& mesh);
    // The open list: a four-way min-heap of (estimate, polygon) packed into one key, one entry per open
    // polygon, whose place in the heap `slot_` tracks.
    void PushOpen(std::uint64_t key);
    void SiftUp(std::size_t i, std::uint64_t key);
    std::uint32_t PopOpen();
    void Place(std::size_t i, std::uint64_t key) {
        open_[i] = key;
        slot_[static_cast<std::uint32_t>(key)] = static_cast<std::uint32_t>(i);
    }
    // Search state of one polygon, valid while `mark` belongs to the current search.
    struct Node {
        float cost = 0.0f;
        std::uint32_t parent = kNoPolygon;
        std::uint32_t mark = 0;
        std::uint32_t entry = kNoPolygon;  // the link it was entered through; kNoPolygon for the start
        std::uint64_t key = 0;             // its key in the open list while open (read without the heap)
        Vec3 point{0.0f};                  // where the walk crosses into it
    };
    // Edge e of polygon p as the search sees it: links_[linkStart_[p] + e], its ends as a walker leaving
    // through it sees them (the right one, and the way from there to the left one) and the polygon across.
    struct Link {
        Vec3 right{0.0f};
        Vec3 span{0.0f};
        float inverseSpanSq = 0.0f;  // 1 / |span|² in (x, z); 0 for an edge of no length
        std::uint32_t to = kNoPolygon;
    };
    // The point of `edge` where a walk from `from` towards `goal` crosses it.
    static Vec3 CrossingPoint(const Link& edge, Vec3 from, Vec3 goal);
    std::uint64_t revision_ = 0;  // of the mesh the tables were made for; 0 before any
    std::vector<std::uint32_t> linkStart_;
    std::vector<Link> links_;
    std::vector<std::uint32_t> linkVertex_;  // per link, the vertex its edge starts at (corner e)
    std::vector<Node> nodes_;
    std::vector<std::uint64_t> open_;
    std::vector<std::uint32_t> slot_;
    std::vector<Vec3> corners_;
    std::vector<std::uint32_t> cornerIndices_;
    std::vector<std::uint32_t> ray_;
    std::vector<std::uint32_t> shortened_;
    // The corridor's portals while it is tightened, and the funnel's state after each corner of its
    // straightened path, from which the walk resumes after a flip behind it.
    struct FunnelMark {
        nav::FunnelState state;
        std::size_t corners;
    };
    std::vector<NavPortal> portals_;
    std::vector<NavPortal> newPortals_;
    // Per corner of corners_: known not to flip while kept_ >= this (0 at a wall: never), else kUnsettled.
    static constexpr std::uint32_t kUnsettled = 0xffffffffu;
    std::vector<std::uint32_t> settled_;
    std::vector<FunnelMark> marks_;
    nav::FunnelState funnel_;
    std::size_t kept_ = 0;  // corridor polygons before this index were left as they were by the last flip
    std::uint32_t search_ = 0;
    std::uint32_t expanded_ = 0;
    std::uint32_t flips_ = 0;
};

}  // namespace engine
