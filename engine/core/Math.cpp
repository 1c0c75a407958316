#include "engine/core/Math.h"

#include <cmath>

namespace engine {

namespace {
float Wrap360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f) {
        r += 360.0f;
    }
    // fmod can hand back 360 for tiny negative inputs after the addition.
    return r >= 360.0f ? 0.0f : r;
}
}  // namespace

Quat QuatFromEuler(Vec3 degrees) {
    const Quat qy = glm::angleAxis(degrees.y * kDegToRad, Vec3(0, 1, 0));
    const Quat qx = glm::angleAxis(degrees.x * kDegToRad, Vec3(1, 0, 0));
    const Quat qz = glm::angleAxis(degrees.z * kDegToRad, Vec3(0, 0, 1));
    return qy * qx * qz;
}

Vec3 EulerFromQuat(Quat q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m = Ry * Rx * Rz; column-major: m[col][row].
    const float sinX = -m[2][1];
    float x;
    float y;
    float z;
    if (std::fabs(sinX) < 0.99999f) {
        x = std::asin(glm::clamp(sinX, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        x = sinX > 0 ? kPi / 2 : -kPi / 2;
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return Vec3(Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg));
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    return detail::LookRotationInline(forward, up);
}

}  // namespace engine
