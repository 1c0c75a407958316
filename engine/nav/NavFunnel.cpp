/*
 * Straightens a polygon corridor into the points where its path turns. Funnel does the shared
 * work: it takes corners one at a time from nav::AdvanceFunnel, drops repeats, keeps to the corner
 * budget and closes the list with the goal. StraightenCorridor works its portals out from the mesh
 * through CorridorPortal, while both StraightenPortals read portals the caller already has. Inside
 * Funnel the portals between start and goal count from 1, so portal i sits in slot i - 1 of the
 * arrays.
 */
#include "engine/nav/NavFunnel.h"

#include <algorithm>
#include <cmath>

#include "engine/nav/FunnelWalk.h"
#include "engine/nav/NavMath.h"

namespace engine {

using nav::Flat;

namespace {

// The funnel over portals 0..count: 0 is the start point, count the goal point, `portal(i, left, right)`
// gives the ones between. `added(index)` is told the portal of every corner kept.
template <class PortalAt, class AddCorner>
bool Funnel(Vec3 start, Vec3 goal, std::size_t count, std::size_t maxCorners, std::vector<Vec3>& corners,
            PortalAt&& portal, AddCorner&& added) {
    corners.clear();
    if (maxCorners == 0) {
        return false;
    }
    nav::FunnelState state;
    state.Reset(start);
    Vec3 corner;
    std::size_t index = 0;
    while (nav::AdvanceFunnel(state, count, goal, portal, corner, index)) {
        // A corner at the same ground position as the point before it (the start, while the list
        // is empty) would give a leg of no length, so it is skipped and `added` is not told of it.
        if (corners.empty() ? !nav::SamePoint(Flat(corner), Flat(start))
                            : !nav::SamePoint(Flat(corner), Flat(corners.back()))) {
            corners.push_back(corner);
            added(index);
        }
        if (corners.size() >= maxCorners) {
            return false;
        }
    }
    // SamePoint sees only x and z, so the corner kept may differ from the goal in height; it is
    // overwritten to end exactly on the goal.
    if (!corners.empty() && nav::SamePoint(Flat(corners.back()), Flat(goal))) {
        // The last portal was the goal itself.
        corners.back() = goal;
        return true;
    }
    if (corners.size() >= maxCorners) {
        return false;
    }
    // With start and goal in the same spot nothing was kept above, so the list still gets one
    // corner, the goal.
    corners.push_back(goal);
    added(count);
    return true;
}

}  // namespace

bool CorridorPortal(const NavMesh& mesh, std::uint32_t from, std::uint32_t to, float clearance,
                    NavPortal& portal) {
    const std::uint32_t edge = mesh.EdgeTo(from, to);
    if (edge == kNoPolygon) {
        return false;
    }
    mesh.Portal(from, edge, portal.left, portal.right);
    // Written as a negation so that a NaN clearance also leaves the portal at its full width.
    if (!(clearance > 0.0f)) {
        return true;
    }
    const std::uint32_t corners = mesh.GetPolygon(from).cornerCount;
    // Edge i runs from corner i to corner i + 1, wrapping to 0 after the last; Portal takes the
    // first as right and the second as left, and the vertices here must match that.
    const std::uint32_t rightVertex = mesh.CornerVertex(from, edge);
    const std::uint32_t leftVertex = mesh.CornerVertex(from, edge + 1 == corners ? 0 : edge + 1);
    const Vec3 span = portal.left - portal.right;
    const float len = std::sqrt(nav::LengthSq2(Flat(span)));
    // An edge with no length on the ground would divide by zero below.
    if (len <= 0.0f) {
        return true;
    }
    // The share of the edge each end moves by. With clearance 0.5 and length 2, t is 0.25; with
    // clearance 3 it is capped at 0.5, so the ends meet in the middle and never swap sides.
    const float t = std::min(clearance, 0.5f * len) / len;
    const Vec3 l0 = portal.left;
    const Vec3 r0 = portal.right;
    // Only ends on a wall move: an interior vertex has open floor around it. Moving along the 3D
    // span keeps the end on the edge in height too.
    if (mesh.IsBoundaryVertex(leftVertex)) {
        portal.left = l0 - span * t;
    }
    if (mesh.IsBoundaryVertex(rightVertex)) {
        portal.right = r0 + span * t;
    }
    return true;
}

bool StraightenCorridor(const NavMesh& mesh, Vec3 start, Vec3 goal, const std::uint32_t* corridor,
                        std::size_t count, float clearance, std::size_t maxCorners,
                        std::vector<Vec3>& corners, std::vector<std::uint32_t>* cornerIndices) {
    if (cornerIndices != nullptr) {
        cornerIndices->clear();
    }
    // A corridor of n polygons has n - 1 portals, and index n stands for the goal. An empty
    // corridor counts as 1, so the loop below never reads `corridor` and the path goes straight to
    // the goal.
    const std::size_t portals = count == 0 ? 1 : count;
    // The funnel goes back over portals after each corner: work each out once (on the stack for the
    // corridors agents use).
    constexpr std::size_t kLocal = 256;
    NavPortal local[kLocal];
    std::vector<NavPortal> heap;
    NavPortal* known = local;
    if (portals > kLocal) {
        heap.resize(portals);
        known = heap.data();
    }
    for (std::size_t i = 1; i < portals; ++i) {
        if (!CorridorPortal(mesh, corridor[i - 1], corridor[i], clearance, known[i - 1])) {
            // A broken corridor ends at the goal rather than walking through a wall.
            known[i - 1].left = known[i - 1].right = goal;
        }
    }
    return Funnel(
        start, goal, portals, maxCorners, corners,
        [&](std::size_t i, Vec3& l, Vec3& r) {
            l = known[i - 1].left;
            r = known[i - 1].right;
        },
        [&](std::size_t index) {
            if (cornerIndices != nullptr) {
                // A corner at portal i: the path goes on into corridor polygon i.
                const std::size_t last = count == 0 ? 0 : count - 1;
                // The goal is reported with index `count`, one past the last polygon. In a
                // corridor of 4 it comes as 4 and is stored as 3.
                cornerIndices->push_back(static_cast<std::uint32_t>(std::min(index, last)));
            }
        });
}

bool StraightenPortals(Vec3 start, Vec3 goal, const NavPortal* portals, std::size_t portalCount,
                       std::size_t maxCorners, std::vector<Vec3>& corners) {
    // The goal takes the index after the last portal, so with no portals the path is a straight
    // line and `portals` is not read.
    return Funnel(
        start, goal, portalCount + 1, maxCorners, corners,
        [&](std::size_t i, Vec3& l, Vec3& r) {
            l = portals[i - 1].left;
            r = portals[i - 1].right;
        },
        [](std::size_t) {});
}

bool StraightenPortals(Vec3 start, Vec3 goal, const NavPortal* portals, std::size_t portalCount,
                       std::size_t maxCorners, std::vector<Vec3>& corners,
                       std::vector<std::uint32_t>& cornerIndices) {
    cornerIndices.clear();
    return Funnel(
        start, goal, portalCount + 1, maxCorners, corners,
        [&](std::size_t i, Vec3& l, Vec3& r) {
            l = portals[i - 1].left;
            r = portals[i - 1].right;
        },
        [&](std::size_t index) {
            // Portal i leads into polygon i, so the index serves as it is; only the goal's,
            // portalCount + 1, has to be cut back to the last polygon.
            cornerIndices.push_back(static_cast<std::uint32_t>(std::min(index, portalCount)));
        });
}

}  // namespace engine
