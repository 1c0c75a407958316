#pragma once
// Small geometry helpers shared by the navigation code. Navigation works in the ground plane: a 2D point is
// (x, z) of the world, and "left of a direction" is the side a walker facing that direction has on its left
// (with +x right of +z, +z is left of +x).
#include <cmath>

#include "engine/core/Math.h"

namespace engine::nav {

inline Vec2 Flat(Vec3 p) {
    return Vec2(p.x, p.z);
}

// Twice the signed area of (o, a, b): positive when b lies left of the ray o→a.
inline float Cross2(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

inline float LengthSq2(Vec2 v) {
    return v.x * v.x + v.y * v.y;
}

inline bool IsFinite(Vec3 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The point of segment [a, b] nearest to p, and its parameter t in [0, 1].
inline Vec2 ClosestOnSegment(Vec2 p, Vec2 a, Vec2 b, float* tOut = nullptr) {
    const Vec2 ab = b - a;
    const float len2 = LengthSq2(ab);
    float t = 0.0f;
    if (len2 > 0.0f) {
        t = ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2;
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    }
    if (tOut != nullptr) {
        *tOut = t;
    }
    return a + ab * t;
}

// engine::LookRotation(forward) for a forward in the ground plane (y = 0) and the world's up, the same bits;
// inlined, so that the compiler drops what the zeros and ones make exact (a unit turning every frame asks for
// one of these per frame).
#if defined(__GNUC__) || defined(__clang__)
__attribute__((always_inline))
#endif
inline Quat
LookRotationFlat(float x, float z) {
    return engine::detail::LookRotationInline(Vec3(x, 0.0f, z), Vec3(0.0f, 1.0f, 0.0f));
}

// Sine and cosine of an angle in degrees, computed with additions and multiplications only so that every
// platform (libstdc++, libc++/wasm) gets the same bits. Exact at multiples of 90 degrees.
void SinCosDegrees(double degrees, double& sine, double& cosine);

}  // namespace engine::nav
