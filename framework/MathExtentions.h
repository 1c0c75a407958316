#pragma once
// Direction and range helpers.
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace Vantor::Extensions {

class MathExtentions {
  public:
    MathExtentions() = delete;

    // (value - min) / (max - min), not clamped.
    static float GetPercentOfValueInRange(float value, float min, float max);
    // World position of `to` minus that of `from`.
    static engine::Vec3 GetDirection(const engine::Transform& from, const engine::Transform& to);
    // Unit length, or zero when the distance is not above 0.00001.
    static engine::Vec3 GetDirectionNormalized(const engine::Transform& from, const engine::Transform& to);
    static engine::Vec3 GetDirectionIgnoreY(const engine::Transform& from, const engine::Transform& to);
    static engine::Vec3 GetDirectionNormalizedIgnoreY(const engine::Transform& from,
                                                      const engine::Transform& to);
};

}  // namespace Vantor::Extensions
