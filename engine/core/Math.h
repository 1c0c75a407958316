#pragma once
// Engine math vocabulary. Coordinates follow the usual game-engine convention: y is up, +z is an object's
// forward, +x its right; a positive rotation about y turns +z towards +x (clockwise seen from above).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
// RGBA, each channel 0..1.
using Color = glm::vec4;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

inline Quat IdentityQuat() {
    return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// Euler angles in degrees, applied z first, then x, then y (rotation = Ry * Rx * Rz).
Quat QuatFromEuler(Vec3 degrees);
// Inverse of QuatFromEuler; each angle in [0, 360).
Vec3 EulerFromQuat(Quat q);
// Rotation whose forward (+z) points along `forward` with `up` as close to up as possible.
Quat LookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));

namespace detail {
// LookRotation's own body, in the header so a hot caller with a constant `up` (the crowd step turns every
// walking unit every step) can have it inlined and the constants folded; the bits are the same either way.
#if defined(__GNUC__) || defined(__clang__)
__attribute__((always_inline))
#endif
inline Quat
LookRotationInline(Vec3 forward, Vec3 up) {
    const float len = glm::length(forward);
    if (!(len > 1e-6f)) {
        return IdentityQuat();
    }
    const Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight along `up`: pick any right vector perpendicular to forward.
        r = glm::cross(Vec3(0, 0, 1), f);
        if (glm::length(r) < 1e-6f) {
            r = glm::cross(Vec3(1, 0, 0), f);
        }
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}
}  // namespace detail

}  // namespace engine
