/*
 * Computes directions between transforms by subtracting positions; the flattened and normalized
 * variants build on that one difference.
 */
#include "framework/MathExtentions.h"

#include <glm/geometric.hpp>

namespace Vantor::Extensions {

namespace {
constexpr float kMinLength = 0.00001f;

// Dividing by a length near zero would give huge or NaN components, so such vectors become zero
// instead.
engine::Vec3 Normalized(engine::Vec3 v) {
    const float length = glm::length(v);
    return length > kMinLength ? v / length : engine::Vec3(0.0f);
}
}  // namespace

float MathExtentions::GetPercentOfValueInRange(float value, float min, float max) {
    return (value - min) / (max - min);
}

engine::Vec3 MathExtentions::GetDirection(const engine::Transform& from, const engine::Transform& to) {
    return to.Position() - from.Position();
}

engine::Vec3 MathExtentions::GetDirectionNormalized(const engine::Transform& from,
                                                    const engine::Transform& to) {
    return Normalized(GetDirection(from, to));
}

engine::Vec3 MathExtentions::GetDirectionIgnoreY(const engine::Transform& from, const engine::Transform& to) {
    engine::Vec3 direction = GetDirection(from, to);
    direction.y = 0.0f;
    return direction;
}

engine::Vec3 MathExtentions::GetDirectionNormalizedIgnoreY(const engine::Transform& from,
                                                           const engine::Transform& to) {
    // Y is dropped before normalizing, so the flat result still has unit length: a difference of
    // (3, 5, 4) becomes (3, 0, 4), then (0.6, 0, 0.8).
    return Normalized(GetDirectionIgnoreY(from, to));
}

}  // namespace Vantor::Extensions
