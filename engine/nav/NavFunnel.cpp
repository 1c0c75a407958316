#include "engine/nav/NavFunnel.h"

#include <algorithm>
#include <cmath>

#include "engine/nav/NavMath.h"

namespace engine {

using nav::Cross2;
using nav::Flat;

namespace {

bool Same(Vec2 a, Vec2 b) {
    return nav::LengthSq2(a - b) < 1e-10f;
}

// The funnel over portals 0..count: 0 is the start point, count the goal point, `portal(i, left, right)`
// gives the ones between. `corner(point, portal)` is told every corner; it returns false to stop.
template <class PortalAt, class AddCorner>
bool Funnel(Vec3 start, Vec3 goal, std::size_t count, std::size_t maxCorners, std::vector<Vec3>& corners,
            PortalAt&& portal, AddCorner&& added) {
    corners.clear();
    if (maxCorners == 0) {
        return false;
    }
    Vec3 apex = start;
    Vec3 left = start;
    Vec3 right = start;
    std::size_t apexIndex = 0;
    std::size_t leftIndex = 0;
    std::size_t rightIndex = 0;
    auto addCorner = [&](Vec3 p, std::size_t index) {
        if (corners.empty() ? !Same(Flat(p), Flat(start)) : !Same(Flat(p), Flat(corners.back()))) {
            corners.push_back(p);
            added(index);
        }
    };
    for (std::size_t i = 1; i <= count; ++i) {
        Vec3 l;
        Vec3 r;
        if (i == count) {
            l = r = goal;
        } else {
            portal(i, l, r);
        }
        const Vec2 a = Flat(apex);
        // Narrow the right side.
        if (Cross2(a, Flat(right), Flat(r)) >= 0.0f) {
            if (Same(a, Flat(right)) || Cross2(a, Flat(left), Flat(r)) < 0.0f) {
                right = r;
                rightIndex = i;
            } else {
                // The right side crossed the left one: the left end is a corner.
                addCorner(left, leftIndex);
                if (corners.size() >= maxCorners) {
                    return false;
                }
                apex = left;
                apexIndex = leftIndex;
                right = left;
                rightIndex = apexIndex;
                i = apexIndex;
                continue;
            }
        }
        // Narrow the left side.
        if (Cross2(a, Flat(left), Flat(l)) <= 0.0f) {
            if (Same(a, Flat(left)) || Cross2(a, Flat(right), Flat(l)) > 0.0f) {
                left = l;
                leftIndex = i;
            } else {
                addCorner(right, rightIndex);
                if (corners.size() >= maxCorners) {
                    return false;
                }
                apex = right;
                apexIndex = rightIndex;
                left = right;
                leftIndex = apexIndex;
                i = apexIndex;
                continue;
            }
        }
    }
    if (!corners.empty() && Same(Flat(corners.back()), Flat(goal))) {
        // The last portal was the goal itself.
        corners.back() = goal;
        return true;
    }
    if (corners.size() >= maxCorners) {
        return false;
    }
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
    if (!(clearance > 0.0f)) {
        return true;
    }
    const std::uint32_t corners = mesh.GetPolygon(from).cornerCount;
    const std::uint32_t rightVertex = mesh.CornerVertex(from, edge);
    const std::uint32_t leftVertex = mesh.CornerVertex(from, edge + 1 == corners ? 0 : edge + 1);
    const Vec3 span = portal.left - portal.right;
    const float len = std::sqrt(nav::LengthSq2(Flat(span)));
    if (len <= 0.0f) {
        return true;
    }
    const float t = std::min(clearance, 0.5f * len) / len;
    const Vec3 l0 = portal.left;
    const Vec3 r0 = portal.right;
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
    const std::size_t portals = count == 0 ? 1 : count;
    return Funnel(
        start, goal, portals, maxCorners, corners,
        [&](std::size_t i, Vec3& l, Vec3& r) {
            NavPortal p;
            if (CorridorPortal(mesh, corridor[i - 1], corridor[i], clearance, p)) {
                l = p.left;
                r = p.right;
            } else {
                // A broken corridor ends at the goal rather than walking through a wall.
                l = r = goal;
            }
        },
        [&](std::size_t index) {
            if (cornerIndices != nullptr) {
                // A corner at portal i: the path goes on into corridor polygon i.
                const std::size_t last = count == 0 ? 0 : count - 1;
                cornerIndices->push_back(static_cast<std::uint32_t>(std::min(index, last)));
            }
        });
}

bool StraightenPortals(Vec3 start, Vec3 goal, const NavPortal* portals, std::size_t portalCount,
                       std::size_t maxCorners, std::vector<Vec3>& corners) {
    return Funnel(
        start, goal, portalCount + 1, maxCorners, corners,
        [&](std::size_t i, Vec3& l, Vec3& r) {
            l = portals[i - 1].left;
            r = portals[i - 1].right;
        },
        [](std::size_t) {});
}

}  // namespace engine
