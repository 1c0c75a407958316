#include "engine/nav/NavMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace hexhold_test {
namespace {

// The crowd turns units with its own copy of LookRotation for ground-plane directions; recorded games depend
// on the rotations' bits, so the copy must give exactly the general function's bits: axes, signed zeros,
// lengths around the cut-off, huge, tiny and not finite values, and many ordinary directions.
TEST(NavMath, FlatLookRotationHasTheGeneralBits) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<std::pair<float, float>> directions = {
        {1, 0},     {-1, 0},    {0, 1},       {0, -1},        {0.0f, 0.0f},   {-0.0f, 0.0f},   {0.0f, -0.0f},
        {-0.0f, 1}, {1, -0.0f}, {1e-6f, 0},   {1.1e-6f, 0},   {7e-7f, 7e-7f}, {1e30f, -3e29f}, {1e-30f, 1},
        {inf, 0},   {nan, 1},   {0.6f, 0.8f}, {-0.6f, -0.8f}, {3, -4},        {1e-3f, -1e3f},
    };
    std::uint32_t seed = 7;
    for (int i = 0; i < 4000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const float a = static_cast<float>(seed >> 8) / 16777216.0f * 6.2831853f;
        const float r = 0.01f + static_cast<float>(i % 97) * 0.37f;
        directions.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    for (const auto& [x, z] : directions) {
        const engine::Quat general = engine::LookRotation(engine::Vec3(x, 0.0f, z));
        const engine::Quat flat = engine::nav::LookRotationFlat(x, z);
        EXPECT_EQ(std::memcmp(&general, &flat, sizeof general), 0) << "direction " << x << ", " << z;
    }
}

}  // namespace
}  // namespace hexhold_test
