#pragma once
// A collider's shape placed in world space, and the exact tests the queries run on it. Colliders produce
// these from their designer fields and their object's pose; the world keeps one per collider between moves.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

struct Aabb {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
};

struct WorldShape {
    enum class Kind : std::uint8_t { kSphere, kBox, kCapsule };
    Kind kind = Kind::kSphere;
    // Sphere and box: the centre. Capsule: the midpoint of the core segment.
    Vec3 center{0.0f};
    // Box only: world rotation and half extents along the box's own axes.
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 halfExtents{0.0f};
    // Sphere and capsule radius.
    float radius = 0.0f;
    // Capsule only: the core segment (the capsule is every point within `radius` of it).
    Vec3 segmentA{0.0f};
    Vec3 segmentB{0.0f};
};

Aabb BoundsOf(const WorldShape& shape);

// True when the shape and the sphere share at least one point (touching counts).
bool OverlapsSphere(const WorldShape& shape, Vec3 center, float radius);

// The first point where the ray enters the shape within [0, maxDistance]: distance along the unit `direction`
// and the outward surface normal there. A ray that starts inside the shape does not hit it, so a pointer ray
// from inside a large collider still finds what lies beyond.
bool RaycastShape(const WorldShape& shape, Vec3 origin, Vec3 direction, float maxDistance, float& distance,
                  Vec3& normal);

}  // namespace engine
