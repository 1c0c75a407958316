/*
 * Builds a world-space capsule as a core segment plus a radius, computed from the transform on
 * each call; the setters only store a value and mark the shape as changed.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

namespace engine {

ENGINE_REGISTER(CapsuleCollider)

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(std::int32_t axis) {
    // Checked before the write, so a rejected axis leaves the old direction in place.
    if (axis < 0 || axis > 2) {
        throw std::invalid_argument("CapsuleCollider::SetDirection: axis " + std::to_string(axis) +
                                    " is not 0 (x), 1 (y) or 2 (z)");
    }
    direction_ = axis;
    ShapeChanged();
}

void CapsuleCollider::Describe(Fields& fields) {
    Collider::Describe(fields);
    fields.Field("radius", radius_);
    fields.Field("height", height_);
    fields.Field("direction", direction_);
}

WorldShape CapsuleCollider::ComputeWorldShape() const {
    // Describe writes direction_ without the setter's check, and the value indexes vectors below,
    // so it is bounded here.
    const int axis = direction_ >= 0 && direction_ <= 2 ? direction_ : 1;
    const Transform* t = transform();
    const Vec3 scale = glm::abs(t->LossyScale());
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    WorldShape shape;
    shape.kind = WorldShape::Kind::kCapsule;
    shape.center = t->TransformPoint(Center());
    shape.radius = std::fabs(radius_) * across;
    // Half the height less one cap: height 2 and radius 0.5 at scale 1 leave 0.5 on each side of
    // the centre. Height 0.5 would give -0.25, so it becomes 0 and both segment ends meet.
    const float halfCore = std::max(0.0f, std::fabs(height_) * scale[axis] * 0.5f - shape.radius);
    Vec3 localAxis(0.0f);
    localAxis[axis] = 1.0f;
    const Vec3 worldAxis = t->Rotation() * localAxis;
    shape.segmentA = shape.center - worldAxis * halfCore;
    shape.segmentB = shape.center + worldAxis * halfCore;
    return shape;
}

}  // namespace engine
