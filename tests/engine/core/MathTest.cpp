/*
 * Checks that Euler angles survive the way through a quaternion and back, and that LookRotation
 * turns +z onto a direction of any length.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"

namespace {

using engine::Vec3;

TEST(Math, EulerRoundTripsThroughQuaternions) {
    for (const Vec3 euler :
         {Vec3(0, 0, 0), Vec3(10, 20, 30), Vec3(45, 300, 0), Vec3(350, 90, 180), Vec3(0, 270, 10)}) {
        const engine::Quat q = engine::QuatFromEuler(euler);
        const engine::Quat back = engine::QuatFromEuler(engine::EulerFromQuat(q));
        // Same rotation (q and -q are equal rotations).
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << euler.x << " " << euler.y << " " << euler.z;
    }
}

TEST(Math, LookRotationPointsForwardAlongTheDirection) {
    // The last direction points straight up, where a cross product with an up vector of +y would
    // vanish.
    for (const Vec3 dir : {Vec3(1, 0, 0), Vec3(0, -1, 0.2f), Vec3(-3, 2, -1), Vec3(0, 1, 0)}) {
        const Vec3 forward = engine::LookRotation(dir) * Vec3(0, 0, 1);
        EXPECT_NEAR(glm::distance(forward, glm::normalize(dir)), 0.0f, 1e-5f);
    }
}

}  // namespace
