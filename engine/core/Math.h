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

}  // namespace engine
