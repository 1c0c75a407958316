#include "engine/physics/Collider.h"

#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

ENGINE_REGISTER(Collider)

void Collider::SetCenter(Vec3 center) {
    center_ = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (world_ != nullptr) {
        world_->MarkMoved(body_);
    }
}

void Collider::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Field("center", center_);
    // Subclasses add their fields after this call returns; the mark only asks for a recompute at the next
    // query, so it covers them too.
    ShapeChanged();
}

void Collider::OnAttach() {
    PhysicsWorld::Of(*GetScene()).Add(*this);
    WatchTransform();
}

void Collider::OnDetach() {
    UnwatchTransform();
    PhysicsWorld::Leave(*this);
}

void Collider::OnTransformChanged() {
    ShapeChanged();
}

}  // namespace engine
