#pragma once
// A box around `center`, aligned with the object's axes; its world size is `size` times the object's lossy
// scale, axis by axis.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
    ENGINE_OBJECT(BoxCollider, Collider)

  public:
    Vec3 Size() const { return size_; }
    void SetSize(Vec3 size);

    WorldShape ComputeWorldShape() const override;
    void Describe(Fields& fields) override;

  private:
    Vec3 size_{1.0f};
};

}  // namespace engine
