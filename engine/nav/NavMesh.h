#pragma once
// The walkable surface: convex polygons in world space joined by the edges they share, plus a uniform grid
// over the ground plane for point → polygon lookups. Built by BuildNavMesh (NavMeshBuilder.h); read-only
// afterwards, so agents and queries can share one instance.
//
// Conventions:
// - Polygons are convex and wound counter-clockwise in (x, z) (Cross2 of consecutive edges >= 0), so the
//   inside of edge i (vertex i → vertex i+1) is on its left.
// - Neighbour(p, i) is the polygon across edge i of p, or kNoPolygon for a wall (a boundary edge).
// - Each polygon is planar; its height at (x, z) follows its plane.
// - Islands are the connected parts of the polygon graph, numbered in order of their lowest polygon.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

inline constexpr std::uint32_t kNoPolygon = 0xffffffffu;
inline constexpr std::uint32_t kAnyIsland = 0xffffffffu;

// A point on (or meant for) the surface and the polygon it lies in; polygon is kNoPolygon when there is none.
struct NavPoint {
    Vec3 position{0.0f};
    std::uint32_t polygon = kNoPolygon;
    bool Valid() const { return polygon != kNoPolygon; }
};

class NavMesh {
  public:
    struct Polygon {
        std::uint32_t firstCorner = 0;  // into cornerVertices / neighbours / edgeLines
        std::uint32_t cornerCount = 0;
        std::uint32_t island = 0;
        std::uint32_t source = 0;  // index of the input polygon it came from
        // Height plane: y = slopeX * x + slopeZ * z + offset.
        float slopeX = 0.0f;
        float slopeZ = 0.0f;
        float offset = 0.0f;
        Vec2 boundsMin{0.0f};
        Vec2 boundsMax{0.0f};
        Vec3 centre{0.0f};
    };

    std::uint32_t PolygonCount() const { return static_cast<std::uint32_t>(polygons_.size()); }
    std::uint32_t VertexCount() const { return static_cast<std::uint32_t>(vertices_.size()); }
    std::uint32_t IslandCount() const { return islandCount_; }
    bool Empty() const { return polygons_.empty(); }
    // Removes everything (keeping the storage for a rebuild).
    void Clear();
    // A stamp that changes with the content: every build starts with Clear(), which takes a new one, and no
    // two contents share one (a copy shares its original's, with the same content). Queries keep tables
    // derived from a mesh under its stamp instead of working them out again.
    std::uint64_t Revision() const { return revision_; }

    const Polygon& GetPolygon(std::uint32_t p) const { return polygons_[p]; }
    // Welded vertex index of corner i of polygon p, and its position.
    std::uint32_t CornerVertex(std::uint32_t p, std::uint32_t i) const {
        return cornerVertices_[polygons_[p].firstCorner + i];
    }
    Vec3 Corner(std::uint32_t p, std::uint32_t i) const { return vertices_[CornerVertex(p, i)]; }
    const Vec3& Vertex(std::uint32_t v) const { return vertices_[v]; }
    // True when the vertex touches a wall (some edge through it has no neighbour).
    bool IsBoundaryVertex(std::uint32_t v) const { return boundaryVertex_[v] != 0; }
    std::uint32_t Neighbour(std::uint32_t p, std::uint32_t edge) const {
        return neighbours_[polygons_[p].firstCorner + edge];
    }
    // The edge of `from` that leads to `to`, or kNoPolygon when they are not adjacent.
    std::uint32_t EdgeTo(std::uint32_t from, std::uint32_t to) const;
    // Polygons p and q share edge `edge` of p; seen by a walker going from p into q, the ends of that edge.
    void Portal(std::uint32_t p, std::uint32_t edge, Vec3& left, Vec3& right) const {
        const std::uint32_t next = edge + 1 == polygons_[p].cornerCount ? 0 : edge + 1;
        // Walking out of a counter-clockwise polygon through edge a→b, b is on the left.
        right = Corner(p, edge);
        left = Corner(p, next);
    }

    float HeightAt(std::uint32_t p, float x, float z) const {
        const Polygon& poly = polygons_[p];
        return poly.slopeX * x + poly.slopeZ * z + poly.offset;
    }
    // Inside or within `tolerance` of the polygon's outline, in (x, z). Inline: every agent asks it of its
    // polygon every step.
    bool Contains(std::uint32_t p, Vec2 xz, float tolerance = 1e-4f) const {
        const Polygon& poly = polygons_[p];
        if (xz.x < poly.boundsMin.x - tolerance || xz.x > poly.boundsMax.x + tolerance ||
            xz.y < poly.boundsMin.y - tolerance || xz.y > poly.boundsMax.y + tolerance) {
            return false;
        }
        const Vec3* lines = &edgeLines_[poly.firstCorner];
        for (std::uint32_t i = 0; i < poly.cornerCount; ++i) {
            if (lines[i].x * xz.x + lines[i].y * xz.y < lines[i].z - tolerance) {
                return false;
            }
        }
        return true;
    }
    // The point of polygon p nearest to `point` (in x, z; y from the plane).
    Vec3 ClosestPointOnPolygon(std::uint32_t p, Vec3 point) const;

    // The polygon containing `point` in (x, z); among stacked ones the one whose height is nearest to
    // point.y, then the lowest index. kNoPolygon when none.
    std::uint32_t FindPolygon(Vec3 point) const;
    // The surface point nearest to `point` (3D distance), optionally restricted to one island. Ties go to the
    // lowest polygon index. Invalid when the mesh (or the island) is empty or the point is not finite.
    NavPoint ClosestPoint(Vec3 point, std::uint32_t island = kAnyIsland) const;
    // Walks from `from` toward `to` over the surface: the result is `to` when it can be reached in a straight
    // line through polygons near the segment, otherwise the point nearest to `to` on the walls met. Used for
    // short moves (a step of an agent); the result never leaves the surface.
    NavPoint MoveAlongSurface(NavPoint from, Vec3 to) const;
    // Follows the straight segment from `from` to `to` (in x, z) through the polygons it crosses. Returns
    // true when it reaches `to` without crossing a wall; `crossed` (optional) receives the polygons passed,
    // from from.polygon to the one holding `to` (or the last one before the wall).
    bool Raycast(NavPoint from, Vec3 to, std::vector<std::uint32_t>* crossed = nullptr) const;

    // Grid over the ground plane (read by tests and the builder).
    float GridCellSize() const { return cellSize_; }
    int GridWidth() const { return gridWidth_; }
    int GridHeight() const { return gridHeight_; }

  private:
    friend class NavMeshBuilder;
    template <class Visit>
    void VisitCell(int cx, int cz, Visit&& visit) const;

    static std::uint64_t NextRevision();

    std::uint64_t revision_ = NextRevision();
    std::vector<Vec3> vertices_;
    std::vector<std::uint8_t> boundaryVertex_;
    std::vector<Polygon> polygons_;
    std::vector<std::uint32_t> cornerVertices_;
    std::vector<std::uint32_t> neighbours_;
    // Per polygon edge, the inward unit normal (x, z) and offset: inside when n·p >= d.
    std::vector<Vec3> edgeLines_;
    std::uint32_t islandCount_ = 0;

    Vec2 gridOrigin_{0.0f};
    float cellSize_ = 1.0f;
    int gridWidth_ = 0;
    int gridHeight_ = 0;
    std::vector<std::uint32_t> cellStart_;  // gridWidth_ * gridHeight_ + 1 offsets into cellPolygons_
    std::vector<std::uint32_t> cellPolygons_;
};

}  // namespace engine
