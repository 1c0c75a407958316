/*
 * Turns a local centre and radius into a world-space sphere using the object's transform.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

namespace engine {

ENGINE_REGISTER(SphereCollider)

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void SphereCollider::Describe(Fields& fields) {
    Collider::Describe(fields);
    fields.Field("radius", radius_);
}

WorldShape SphereCollider::ComputeWorldShape() const {
    const Transform* t = transform();
    const Vec3 scale = glm::abs(t->LossyScale());
    WorldShape shape;
    shape.kind = WorldShape::Kind::kSphere;
    shape.center = t->TransformPoint(Center());
    // Signs are dropped and the largest axis wins, so the result stays a sphere: radius 0.5 at
    // scale (1, -3, 2) gives 1.5.
    shape.radius = std::fabs(radius_) * std::max(scale.x, std::max(scale.y, scale.z));
    return shape;
}

}  // namespace engine
