/*
 * Answers where a point lies on the walkable surface and how far one can go from there. Lookups by
 * position use the grid: FindPolygon reads a single cell, while ClosestPoint tries it first and
 * then searches rings of cells, measuring with ClosestPointOnPolygon. MoveAlongSurface and Raycast
 * don't touch the grid; they start at the polygon stored in the NavPoint and pass from neighbour
 * to neighbour. The first spreads out and settles for the best wall point, the second follows one
 * line and stops at a wall. The queries only read the mesh.
 */
#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/nav/NavMath.h"

namespace engine {

using nav::ClosestOnSegment;
using nav::Flat;
using nav::LengthSq2;

// Shared by all meshes, so stamps are unique across instances and threads. Relaxed order is enough
// because only the number itself matters, and counting starts at 1, so 0 is not handed out.
std::uint64_t NavMesh::NextRevision() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void NavMesh::Clear() {
    revision_ = NextRevision();
    vertices_.clear();
    boundaryVertex_.clear();
    polygons_.clear();
    cornerVertices_.clear();
    neighbours_.clear();
    edgeLines_.clear();
    islandCount_ = 0;
    gridOrigin_ = Vec2(0.0f);
    cellSize_ = 1.0f;
    gridWidth_ = 0;
    gridHeight_ = 0;
    cellStart_.clear();
    cellPolygons_.clear();
}

// The result counts edges within the polygon, as Portal and CornerVertex expect, and is not an
// index into neighbours_. Passing kNoPolygon as `to` would match the first wall edge.
std::uint32_t NavMesh::EdgeTo(std::uint32_t from, std::uint32_t to) const {
    const Polygon& poly = polygons_[from];
    for (std::uint32_t i = 0; i < poly.cornerCount; ++i) {
        if (neighbours_[poly.firstCorner + i] == to) {
            return i;
        }
    }
    return kNoPolygon;
}

Vec3 NavMesh::ClosestPointOnPolygon(std::uint32_t p, Vec3 point) const {
    const Vec2 xz = Flat(point);
    // Zero tolerance: a point slightly outside goes on to the edge search and is brought back to
    // the outline.
    if (Contains(p, xz, 0.0f)) {
        return Vec3(xz.x, HeightAt(p, xz.x, xz.y), xz.y);
    }
    const Polygon& poly = polygons_[p];
    Vec2 best = Flat(Corner(p, 0));
    float bestD = LengthSq2(best - xz);
    for (std::uint32_t i = 0; i < poly.cornerCount; ++i) {
        const Vec2 a = Flat(Corner(p, i));
        const Vec2 b = Flat(Corner(p, i + 1 == poly.cornerCount ? 0 : i + 1));
        const Vec2 c = ClosestOnSegment(xz, a, b);
        const float d = LengthSq2(c - xz);
        if (d < bestD) {
            bestD = d;
            best = c;
        }
    }
    // The height comes from the polygon's plane at the point found, not from the input's y.
    return Vec3(best.x, HeightAt(p, best.x, best.y), best.y);
}

// Cells are numbered row by row, and a cell's list ends where the next one starts. With a grid 10
// wide, cell (3, 2) is number 23 and its polygons lie from cellStart_[23] up to cellStart_[24].
// There is no range check, so callers must clamp cx and cz.
template <class Visit>
void NavMesh::VisitCell(int cx, int cz, Visit&& visit) const {
    const std::size_t cell =
        static_cast<std::size_t>(cz) * static_cast<std::size_t>(gridWidth_) + static_cast<std::size_t>(cx);
    for (std::uint32_t k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
        visit(cellPolygons_[k]);
    }
}

std::uint32_t NavMesh::FindPolygon(Vec3 point) const {
    // An empty mesh has to leave here: Clear sets the grid to 0 cells, and the clamps below would
    // get an upper bound of -1.
    if (polygons_.empty() || !nav::IsFinite(point)) {
        return kNoPolygon;
    }
    const Vec2 xz = Flat(point);
    const float fx = (xz.x - gridOrigin_.x) / cellSize_;
    const float fz = (xz.y - gridOrigin_.y) / cellSize_;
    if (!(fx >= 0.0f && fz >= 0.0f && fx < static_cast<float>(gridWidth_) &&
          fz < static_cast<float>(gridHeight_))) {
        // Points just past the outer edge still belong to the rim polygons (tolerance of Contains).
        const float tol = 1e-3f;
        // The tolerance is in cells, not world units, as fx and fz are already divided by
        // cellSize_.
        if (!(fx >= -tol && fz >= -tol && fx <= static_cast<float>(gridWidth_) + tol &&
              fz <= static_cast<float>(gridHeight_) + tol)) {
            return kNoPolygon;
        }
    }
    // A point let in by the tolerance, or exactly on the far edge, would land one cell outside;
    // the clamp puts it in the rim cell.
    const int cx = std::clamp(static_cast<int>(fx), 0, gridWidth_ - 1);
    const int cz = std::clamp(static_cast<int>(fz), 0, gridHeight_ - 1);
    std::uint32_t best = kNoPolygon;
    float bestDy = 0.0f;
    VisitCell(cx, cz, [&](std::uint32_t p) {
        if (!Contains(p, xz)) {
            return;
        }
        const float dy = std::fabs(HeightAt(p, xz.x, xz.y) - point.y);
        // On equal height difference the lower index wins, so the result does not depend on the
        // order within the cell.
        if (best == kNoPolygon || dy < bestDy || (dy == bestDy && p < best)) {
            best = p;
            bestDy = dy;
        }
    });
    return best;
}

NavPoint NavMesh::ClosestPoint(Vec3 point, std::uint32_t island) const {
    NavPoint result;
    if (polygons_.empty() || !nav::IsFinite(point) || (island != kAnyIsland && island >= islandCount_)) {
        return result;
    }
    // Fast path: a point lying on the surface is its own answer.
    const std::uint32_t inside = FindPolygon(point);
    // The height must match exactly. A point above or below the surface needs the full search,
    // since a polygon beside it may be nearer in 3D than the one under it.
    if (inside != kNoPolygon && (island == kAnyIsland || polygons_[inside].island == island) &&
        HeightAt(inside, point.x, point.z) == point.y) {
        result.position = point;
        result.polygon = inside;
        return result;
    }
    const Vec2 xz = Flat(point);
    // Cell of the point, clamped into the grid; ring r around it is at least (r - 1) cells away.
    const float fx = (xz.x - gridOrigin_.x) / cellSize_;
    const float fz = (xz.y - gridOrigin_.y) / cellSize_;
    // Clamped while still a float, because converting a value far outside the range of int is
    // undefined.
    const int cx = static_cast<int>(std::clamp(std::floor(fx), 0.0f, static_cast<float>(gridWidth_ - 1)));
    const int cz = static_cast<int>(std::clamp(std::floor(fz), 0.0f, static_cast<float>(gridHeight_ - 1)));
    // Ground distance from the point to the grid, 0 inside it. With a width of 10 cells of size 2,
    // fx = 12 gives 4.
    const float outsideX = std::max({0.0f, -fx, fx - static_cast<float>(gridWidth_)}) * cellSize_;
    const float outsideZ = std::max({0.0f, -fz, fz - static_cast<float>(gridHeight_)}) * cellSize_;
    const float outside = std::sqrt(outsideX * outsideX + outsideZ * outsideZ);
    // Enough rings to cover the whole grid even from a corner cell.
    const int maxRing = std::max(gridWidth_, gridHeight_);
    float bestD = 0.0f;
    auto consider = [&](std::uint32_t p) {
        if (island != kAnyIsland && polygons_[p].island != island) {
            return;
        }
        const Vec3 c = ClosestPointOnPolygon(p, point);
        const Vec3 d = c - point;
        const float dist = d.x * d.x + d.y * d.y + d.z * d.z;
        // A polygon met again through another cell changes nothing, as it is neither nearer nor
        // lower in index.
        if (!result.Valid() || dist < bestD || (dist == bestD && p < result.polygon)) {
            bestD = dist;
            result.position = c;
            result.polygon = p;
        }
    };
    for (int ring = 0; ring <= maxRing; ++ring) {
        // No cell of this ring or a later one is nearer than `bound`, and 3D distance is never
        // shorter than ground distance. With cells of size 2, ring 3 is at least 4 away, so the
        // search stops once bestD is below 16. An equal distance goes on, so that a lower index
        // can still win the tie.
        const float bound = std::max(outside, static_cast<float>(ring - 1) * cellSize_);
        if (result.Valid() && bound * bound > bestD) {
            break;
        }
        const int x0 = cx - ring;
        const int x1 = cx + ring;
        const int z0 = cz - ring;
        const int z1 = cz + ring;
        for (int z = std::max(z0, 0); z <= std::min(z1, gridHeight_ - 1); ++z) {
            const bool edgeRow = (z == z0 || z == z1);
            for (int x = std::max(x0, 0); x <= std::min(x1, gridWidth_ - 1); ++x) {
                // Only the outline of the square is new; the cells inside it were visited by
                // earlier rings.
                if (!edgeRow && x != x0 && x != x1) {
                    continue;
                }
                VisitCell(x, z, consider);
            }
        }
    }
    return result;
}

NavPoint NavMesh::MoveAlongSurface(NavPoint from, Vec3 to) const {
    if (!from.Valid() || from.polygon >= polygons_.size()) {
        return from;
    }
    if (!nav::IsFinite(to)) {
        return from;
    }
    const Vec2 end = Flat(to);
    // Most moves end in the polygon they start in: the answer the search below would give first, without
    // its set-up.
    if (Contains(from.polygon, end)) {
        NavPoint out;
        out.polygon = from.polygon;
        out.position = Vec3(end.x, HeightAt(from.polygon, end.x, end.y), end.y);
        return out;
    }
    const Vec2 start = Flat(from.position);
    // The search stays in a circle that has the move as its diameter, plus a small margin. A move
    // from (0, 0) to (4, 0) gives centre (2, 0) and radius 2.001.
    const Vec2 centre = (start + end) * 0.5f;
    const float radius = std::sqrt(LengthSq2(end - start)) * 0.5f + 1e-3f;
    const float radiusSq = radius * radius;

    constexpr int kMaxVisited = 48;
    // Serves as both the queue and the list of polygons already seen: entries before `head` are
    // done, the rest are waiting. The fixed size avoids an allocation and bounds the work of a
    // step.
    std::uint32_t visited[kMaxVisited];
    int visitedCount = 0;
    int head = 0;
    visited[visitedCount++] = from.polygon;

    Vec2 best = start;
    std::uint32_t bestPoly = from.polygon;
    // Negative means that no wall has been met yet.
    float bestD = -1.0f;
    while (head < visitedCount) {
        const std::uint32_t cur = visited[head++];
        if (head > 1 && Contains(cur, end)) {  // the first polygon, the start, is known not to hold the end
            NavPoint out;
            out.polygon = cur;
            out.position = Vec3(end.x, HeightAt(cur, end.x, end.y), end.y);
            return out;
        }
        const Polygon& poly = polygons_[cur];
        for (std::uint32_t i = 0; i < poly.cornerCount; ++i) {
            const Vec2 a = Flat(Corner(cur, i));
            const Vec2 b = Flat(Corner(cur, i + 1 == poly.cornerCount ? 0 : i + 1));
            const std::uint32_t nb = neighbours_[poly.firstCorner + i];
            if (nb == kNoPolygon) {
                // Walls are measured against the end of the move, not the start, which lets a
                // blocked step slide along the wall.
                const Vec2 c = ClosestOnSegment(end, a, b);
                const float d = LengthSq2(c - end);
                if (bestD < 0.0f || d < bestD) {
                    bestD = d;
                    best = c;
                    bestPoly = cur;
                }
                continue;
            }
            bool seen = false;
            for (int k = 0; k < visitedCount; ++k) {
                if (visited[k] == nb) {
                    seen = true;
                    break;
                }
            }
            // When the list is full, further neighbours are left out, but the ones waiting are
            // still examined.
            if (seen || visitedCount == kMaxVisited) {
                continue;
            }
            // The portal lies wholly outside the circle, so the polygon behind it is not entered
            // from here.
            if (LengthSq2(ClosestOnSegment(centre, a, b) - centre) > radiusSq) {
                continue;
            }
            visited[visitedCount++] = nb;
        }
    }
    NavPoint out;
    if (bestD < 0.0f) {
        // No wall near: the segment left the searched polygons through a portal we could not follow.
        out = from;
        return out;
    }
    // Pull the wall point a hair inside so the next step starts inside its polygon.
    const Vec3* lines = &edgeLines_[polygons_[bestPoly].firstCorner];
    // Each edge line holds a unit normal, so `dist` is the distance inside the edge. A point on a
    // wall has dist 0 and moves 1e-5 inward; in a corner the pushes of both edges add up. They are
    // summed first and applied after the loop, so each edge measures the same point.
    Vec2 inward(0.0f);
    for (std::uint32_t i = 0; i < polygons_[bestPoly].cornerCount; ++i) {
        const float dist = lines[i].x * best.x + lines[i].y * best.y - lines[i].z;
        if (dist < 1e-5f) {
            inward += Vec2(lines[i].x, lines[i].y) * (1e-5f - dist);
        }
    }
    best += inward;
    out.polygon = bestPoly;
    out.position = Vec3(best.x, HeightAt(bestPoly, best.x, best.y), best.y);
    return out;
}

bool NavMesh::Raycast(NavPoint from, Vec3 to, std::vector<std::uint32_t>* crossed) const {
    // Emptied before the checks, so a rejected input leaves no polygons from an earlier call.
    if (crossed != nullptr) {
        crossed->clear();
    }
    if (!from.Valid() || from.polygon >= polygons_.size() || !nav::IsFinite(to) ||
        !nav::IsFinite(from.position)) {
        return false;
    }
    const Vec2 p0 = Flat(from.position);
    const Vec2 p1 = Flat(to);
    const Vec2 d = p1 - p0;
    std::uint32_t cur = from.polygon;
    if (crossed != nullptr) {
        crossed->push_back(cur);
    }
    // Each polygon is left through the edge whose line the segment crosses first; a convex polygon is
    // crossed at most once, so the walk visits each polygon at most once.
    for (std::size_t guard = 0; guard <= polygons_.size(); ++guard) {
        if (Contains(cur, p1)) {
            return true;
        }
        const Polygon& poly = polygons_[cur];
        const Vec3* lines = &edgeLines_[poly.firstCorner];
        float exitT = 0.0f;
        std::uint32_t exitEdge = kNoPolygon;
        for (std::uint32_t i = 0; i < poly.cornerCount; ++i) {
            // Speed along the inward normal: at zero or above, the segment runs parallel to this
            // edge or away from it and cannot leave through it.
            const float nd = lines[i].x * d.x + lines[i].y * d.y;
            if (nd >= 0.0f) {
                continue;
            }
            // Where the segment meets the edge line, as a fraction of its length. For a polygon
            // with x <= 4 the line is normal (-1, 0), offset -4; from x = 1 with d.x = 6 this
            // gives (-4 + 1) / -6 = 0.5, which is x = 4.
            const float t = (lines[i].z - (lines[i].x * p0.x + lines[i].y * p0.y)) / nd;
            // At a corner two edges tie; going on through a portal beats stopping at a wall.
            const bool better = exitEdge == kNoPolygon || t < exitT ||
                                (t == exitT && neighbours_[poly.firstCorner + exitEdge] == kNoPolygon);
            if (better) {
                exitT = t;
                exitEdge = i;
            }
        }
        // With no edge to leave through, or the exit at or past the segment's end, the target is
        // reached in this polygon even if Contains just missed it.
        if (exitEdge == kNoPolygon || exitT >= 1.0f) {
            return true;
        }
        const std::uint32_t next = neighbours_[poly.firstCorner + exitEdge];
        if (next == kNoPolygon) {
            return false;
        }
        cur = next;
        if (crossed != nullptr) {
            crossed->push_back(cur);
        }
    }
    // Reached only after more steps than there are polygons. The limit ends a walk that rounding
    // might send in circles, and it counts as blocked.
    return false;
}

}  // namespace engine
