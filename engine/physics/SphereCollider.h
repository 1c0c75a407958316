#pragma once
// A sphere around `center`. Its world radius is `radius` times the largest axis of the object's lossy scale.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
    ENGINE_OBJECT(SphereCollider, Collider)

  public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);

    WorldShape ComputeWorldShape() const override;
    void Describe(Fields& fields) override;

  private:
    float radius_ = 0.5f;
};

}  // namespace engine
