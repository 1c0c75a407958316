#include "render/HexSweep.h"

#include <algorithm>
#include <cmath>

namespace render {

engine::Vec2 SweepDirection(float rotationDegrees) {
    const float yaw = (rotationDegrees + 30.0f) * engine::kDegToRad;
    return engine::Vec2(std::sin(yaw), std::cos(yaw));
}

float SweepSecondWeight(engine::Vec2 offsetXZ, float radius, float threshold, float rotationDegrees) {
    const float s = glm::dot(offsetXZ, SweepDirection(rotationDegrees)) / std::max(radius, 1e-6f);
    // Widened by twice the softness so that at +-4 even the outermost corner is fully on one side.
    const float edge = -(threshold / 4.0f) * (1.0f + 2.0f * kSweepSoftness);
    const float t = std::clamp((s - (edge - kSweepSoftness)) / (2.0f * kSweepSoftness), 0.0f, 1.0f);
    return 1.0f - t * t * (3.0f - 2.0f * t);
}

}  // namespace render
