#pragma once
// The funnel of a straightened path as a state that advances one corner at a time. Funnel users that only
// need the first corners, or that change the corridor behind the apex and carry on, keep the state instead
// of walking every portal again: the state after a corner depends only on the portals looked at until then.
#include <cstddef>

#include "engine/nav/NavMath.h"

namespace engine::nav {

struct FunnelState {
    Vec3 apex{0.0f};
    Vec3 left{0.0f};
    Vec3 right{0.0f};
    std::size_t apexIndex = 0;
    std::size_t leftIndex = 0;
    std::size_t rightIndex = 0;
    std::size_t next = 1;      // the portal looked at next
    std::size_t furthest = 0;  // the furthest portal looked at so far

    void Reset(Vec3 start) {
        apex = left = right = start;
        apexIndex = leftIndex = rightIndex = 0;
        next = 1;
        furthest = 0;
    }
};

inline bool SamePoint(Vec2 a, Vec2 b) {
    return LengthSq2(a - b) < 1e-10f;
}

// Narrows the funnel over portals state.next..count (0 is the start, count the goal point, `portal(i, left,
// right)` gives the ones between) until the apex moves: true, with the new apex in `corner` and the portal it
// came from in `cornerIndex`, and the state ready for the next call. False when the goal was passed without
// the apex moving. `beforeNewPortal(state)` (optional) is shown the state, ready to go on from, each time a
// portal is about to be looked at for the first time: a walk resumed from it after portals beyond
// state.furthest changed goes on as a walk from the start over the new portals would.
template <class PortalAt, class BeforeNewPortal>
bool AdvanceFunnel(FunnelState& state, std::size_t count, Vec3 goal, PortalAt&& portal, Vec3& corner,
                   std::size_t& cornerIndex, BeforeNewPortal&& beforeNewPortal) {
    // Worked on in a local copy, which can stay in registers: the caller's state is written back once.
    FunnelState s = state;
    for (std::size_t i = s.next; i <= count; ++i) {
        if (i > s.furthest) {
            s.next = i;
            beforeNewPortal(static_cast<const FunnelState&>(s));
            s.furthest = i;
        }
        Vec3 l;
        Vec3 r;
        if (i == count) {
            l = r = goal;
        } else {
            portal(i, l, r);
        }
        const Vec2 a = Flat(s.apex);
        // Narrow the right side.
        if (Cross2(a, Flat(s.right), Flat(r)) >= 0.0f) {
            if (SamePoint(a, Flat(s.right)) || Cross2(a, Flat(s.left), Flat(r)) < 0.0f) {
                s.right = r;
                s.rightIndex = i;
            } else {
                // The right side crossed the left one: the left end is a corner.
                corner = s.left;
                cornerIndex = s.leftIndex;
                s.apex = s.left;
                s.apexIndex = s.leftIndex;
                s.right = s.left;
                s.rightIndex = s.apexIndex;
                s.next = s.apexIndex + 1;
                state = s;
                return true;
            }
        }
        // Narrow the left side.
        if (Cross2(a, Flat(s.left), Flat(l)) <= 0.0f) {
            if (SamePoint(a, Flat(s.left)) || Cross2(a, Flat(s.right), Flat(l)) > 0.0f) {
                s.left = l;
                s.leftIndex = i;
            } else {
                corner = s.right;
                cornerIndex = s.rightIndex;
                s.apex = s.right;
                s.apexIndex = s.rightIndex;
                s.left = s.right;
                s.leftIndex = s.apexIndex;
                s.next = s.apexIndex + 1;
                state = s;
                return true;
            }
        }
    }
    s.next = count + 1;
    state = s;
    return false;
}

template <class PortalAt>
bool AdvanceFunnel(FunnelState& s, std::size_t count, Vec3 goal, PortalAt&& portal, Vec3& corner,
                   std::size_t& cornerIndex) {
    return AdvanceFunnel(s, count, goal, portal, corner, cornerIndex, [](const FunnelState&) {});
}

}  // namespace engine::nav
