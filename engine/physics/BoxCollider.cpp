/*
 * Turns a local centre and size into a world-space box, computed from the transform on each call,
 * while the setter only marks the shape as changed.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

namespace engine {

ENGINE_REGISTER(BoxCollider)

void BoxCollider::SetSize(Vec3 size) {
    size_ = size;
    ShapeChanged();
}

void BoxCollider::Describe(Fields& fields) {
    Collider::Describe(fields);
    fields.Field("size", size_);
}

WorldShape BoxCollider::ComputeWorldShape() const {
    const Transform* t = transform();
    WorldShape shape;
    shape.kind = WorldShape::Kind::kBox;
    shape.center = t->TransformPoint(Center());
    shape.rotation = t->Rotation();
    // A mirrored scale still gives positive extents: size 2 at scale -3 gives 3.
    shape.halfExtents = glm::abs(size_ * t->LossyScale()) * 0.5f;
    return shape;
}

}  // namespace engine
