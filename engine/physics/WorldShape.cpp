/*
 * Answers spatial queries on a placed shape with closed-form geometry: a bounding box, an overlap
 * test against a sphere and a first-entry ray test. Each public function switches on the shape's
 * kind. Overlap takes the point of the shape's core or box nearest the sphere's centre and
 * compares squared lengths, while ray tests go to one helper per kind. Those helpers rely on a
 * unit direction and write distance and normal only when they return true, so a miss leaves the
 * caller's values alone.
 */
#include "engine/physics/WorldShape.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// Projects p onto the line through a and b, then clamps to the ends. With a = (0,0,0), b =
// (4,0,0), p = (6,1,0), t is 24/16 = 1.5, clamped to 1, which gives b.
Vec3 ClosestOnSegment(Vec3 a, Vec3 b, Vec3 p) {
    const Vec3 ab = b - a;
    const float lengthSq = glm::dot(ab, ab);
    // Equal ends would divide by zero below; such a capsule then behaves as a sphere around a.
    if (lengthSq <= 0.0f) {
        return a;
    }
    const float t = glm::clamp(glm::dot(p - a, ab) / lengthSq, 0.0f, 1.0f);
    return a + ab * t;
}

// Entry distance of a ray into a sphere, ignoring whether the origin is inside (callers check that).
bool EnterSphere(Vec3 center, float radius, Vec3 origin, Vec3 direction, float& t) {
    const Vec3 oc = origin - center;
    const float b = glm::dot(oc, direction);
    const float c = glm::dot(oc, oc) - radius * radius;
    // A unit direction makes the quadratic t² + 2bt + c = 0. From 5 units in front of the centre
    // with radius 2: b = -5, c = 21, disc = 4, so entry is at 5 - 2 = 3.
    const float disc = b * b - c;
    if (disc < 0.0f) {
        return false;
    }
    // The smaller root is the entry. t is written even when it is negative, so it counts only if
    // the result is true.
    t = -b - std::sqrt(disc);
    return t >= 0.0f;
}

bool RaycastSphere(const WorldShape& s, Vec3 origin, Vec3 direction, float maxDistance, float& distance,
                   Vec3& normal) {
    const Vec3 oc = origin - s.center;
    // Strict, so an origin exactly on the surface goes on and can hit at distance 0 when heading
    // inwards.
    if (glm::dot(oc, oc) < s.radius * s.radius) {
        return false;
    }
    float t = 0.0f;
    if (!EnterSphere(s.center, s.radius, origin, direction, t) || t > maxDistance) {
        return false;
    }
    distance = t;
    const Vec3 out = origin + direction * t - s.center;
    const float len = glm::length(out);
    normal = len > 0.0f ? out / len : -direction;
    return true;
}

// Slab test in the box's own frame: the ray is inside the box while it is between all three pairs
// of faces. Rotation keeps lengths, so the local distance is also the world distance.
bool RaycastBox(const WorldShape& s, Vec3 origin, Vec3 direction, float maxDistance, float& distance,
                Vec3& normal) {
    const Quat toLocal = glm::inverse(s.rotation);
    const Vec3 o = toLocal * (origin - s.center);
    const Vec3 d = toLocal * direction;
    const Vec3 h = s.halfExtents;
    float tNear = -INFINITY;
    float tFar = INFINITY;
    int nearAxis = -1;
    float nearSign = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to these faces never crosses them: it misses if it runs outside the slab,
        // otherwise this axis sets no limit. Skipping it also avoids dividing by almost zero.
        if (std::fabs(d[axis]) < 1e-12f) {
            if (o[axis] < -h[axis] || o[axis] > h[axis]) {
                return false;
            }
            continue;
        }
        float t1 = (-h[axis] - o[axis]) / d[axis];
        float t2 = (h[axis] - o[axis]) / d[axis];
        // Entering through the face the ray runs against.
        float sign = d[axis] > 0.0f ? -1.0f : 1.0f;
        // Makes t1 the entry for either direction. With h = 1, o = 3, d = -1 the times are 4 and
        // 2; after the swap entry is 2, through the +1 face.
        if (t1 > t2) {
            std::swap(t1, t2);
        }
        if (t1 > tNear) {
            tNear = t1;
            nearAxis = axis;
            nearSign = sign;
        }
        tFar = std::min(tFar, t2);
        // The ray leaves one slab before it enters another, so it is never inside all of them at
        // once.
        if (tNear > tFar) {
            return false;
        }
    }
    // Starting inside (or a degenerate box the ray never enters through a face).
    if (nearAxis < 0 || tNear < 0.0f || tNear > maxDistance) {
        return false;
    }
    Vec3 localNormal(0.0f);
    localNormal[nearAxis] = nearSign;
    distance = tNear;
    normal = s.rotation * localNormal;
    return true;
}

bool RaycastCapsule(const WorldShape& s, Vec3 origin, Vec3 direction, float maxDistance, float& distance,
                    Vec3& normal) {
    const Vec3 a = s.segmentA;
    const Vec3 b = s.segmentB;
    const float r = s.radius;
    const Vec3 nearest = ClosestOnSegment(a, b, origin);
    if (glm::dot(origin - nearest, origin - nearest) < r * r) {
        return false;
    }
    // The capsule is the union of a finite cylinder and two end spheres; with the origin outside all of them
    // the first entry into the union is the smallest entry among the parts. The cylinder's flat ends lie
    // inside the spheres, so only its side matters.
    float best = INFINITY;
    Vec3 bestNormal(0.0f);
    const Vec3 ba = b - a;
    const float baba = glm::dot(ba, ba);
    if (baba > 0.0f) {
        const Vec3 oa = origin - a;
        const float bard = glm::dot(ba, direction);
        const float baoa = glm::dot(ba, oa);
        const float rdoa = glm::dot(direction, oa);
        const float oaoa = glm::dot(oa, oa);
        // The side's quadratic is scaled by baba, which avoids normalising the axis. qa is baba
        // times the squared sine of the angle between ray and axis, so it vanishes for a parallel
        // ray, which is left to the end spheres.
        const float qa = baba - bard * bard;
        const float qb = baba * rdoa - baoa * bard;
        const float qc = baba * oaoa - baoa * baoa - r * r * baba;
        const float h = qb * qb - qa * qc;
        if (qa > 1e-9f * baba && h >= 0.0f) {
            const float t = (-qb - std::sqrt(h)) / qa;
            // Position along the axis, scaled so that 0 is a and baba is b. For a = (0,0,0), b =
            // (0,2,0), r = 1 and a ray from (-5,1,0) along +x: t = (20 - 4)/4 = 4 and y = 2 of 4,
            // halfway up.
            const float y = baoa + t * bard;
            if (t >= 0.0f && y > 0.0f && y < baba) {
                best = t;
                const Vec3 axisPoint = a + ba * (y / baba);
                bestNormal = glm::normalize(origin + direction * t - axisPoint);
            }
        }
    }
    for (const Vec3& end : {a, b}) {
        float t = 0.0f;
        if (EnterSphere(end, r, origin, direction, t) && t < best) {
            best = t;
            const Vec3 out = origin + direction * t - end;
            const float len = glm::length(out);
            bestNormal = len > 0.0f ? out / len : -direction;
        }
    }
    // Infinity means no part was entered. The range is checked only on the nearest entry, since
    // farther ones cannot matter.
    if (!std::isfinite(best) || best > maxDistance) {
        return false;
    }
    distance = best;
    normal = bestNormal;
    return true;
}

}  // namespace

Aabb BoundsOf(const WorldShape& shape) {
    switch (shape.kind) {
        case WorldShape::Kind::kSphere:
            return Aabb{shape.center - Vec3(shape.radius), shape.center + Vec3(shape.radius)};
        case WorldShape::Kind::kBox: {
            const glm::mat3 m = glm::mat3_cast(shape.rotation);
            Vec3 extent(0.0f);
            for (int axis = 0; axis < 3; ++axis) {
                // The columns of m are the box's axes in world space; summing their absolute,
                // scaled components gives the farthest reach per world axis. A unit half-extent
                // box turned 45 degrees about z reaches 0.707 + 0.707 = 1.414 in x.
                extent += glm::abs(m[axis]) * shape.halfExtents[axis];
            }
            return Aabb{shape.center - extent, shape.center + extent};
        }
        case WorldShape::Kind::kCapsule:
            return Aabb{glm::min(shape.segmentA, shape.segmentB) - Vec3(shape.radius),
                        glm::max(shape.segmentA, shape.segmentB) + Vec3(shape.radius)};
    }
    return Aabb{};
}

bool OverlapsSphere(const WorldShape& shape, Vec3 center, float radius) {
    switch (shape.kind) {
        case WorldShape::Kind::kSphere: {
            const float reach = shape.radius + radius;
            const Vec3 d = center - shape.center;
            return glm::dot(d, d) <= reach * reach;
        }
        case WorldShape::Kind::kBox: {
            const Vec3 local = glm::inverse(shape.rotation) * (center - shape.center);
            // A centre inside the box clamps to itself, so d is zero and the test passes for any
            // radius.
            const Vec3 closest = glm::clamp(local, -shape.halfExtents, shape.halfExtents);
            const Vec3 d = local - closest;
            return glm::dot(d, d) <= radius * radius;
        }
        case WorldShape::Kind::kCapsule: {
            const float reach = shape.radius + radius;
            const Vec3 d = center - ClosestOnSegment(shape.segmentA, shape.segmentB, center);
            return glm::dot(d, d) <= reach * reach;
        }
    }
    return false;
}

bool RaycastShape(const WorldShape& shape, Vec3 origin, Vec3 direction, float maxDistance, float& distance,
                  Vec3& normal) {
    switch (shape.kind) {
        case WorldShape::Kind::kSphere:
            return RaycastSphere(shape, origin, direction, maxDistance, distance, normal);
        case WorldShape::Kind::kBox:
            return RaycastBox(shape, origin, direction, maxDistance, distance, normal);
        case WorldShape::Kind::kCapsule:
            return RaycastCapsule(shape, origin, direction, maxDistance, distance, normal);
    }
    return false;
}

}  // namespace engine
