#pragma once
// A capsule around `center` along one of the object's axes (`direction`: 0 = x, 1 = y, 2 = z): two half
// spheres of `radius` joined by a cylinder, `height` from end to end. World sizes follow the object's lossy
// scale: the height by the scale along the axis, the radius by the largest of the two other axes. A height
// below twice the radius leaves a sphere. A direction outside 0..2 (from a file) is read as y.
#include <cstdint>

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
    ENGINE_OBJECT(CapsuleCollider, Collider)

  public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    std::int32_t Direction() const { return direction_; }
    // Throws std::invalid_argument outside 0..2.
    void SetDirection(std::int32_t axis);

    WorldShape ComputeWorldShape() const override;
    void Describe(Fields& fields) override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    std::int32_t direction_ = 1;
};

}  // namespace engine
