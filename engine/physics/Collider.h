#pragma once
// A shape on a GameObject that the physics queries find. The shape is given in the object's local space (a
// centre offset and sizes) and follows the object's world pose: position, rotation and lossy scale. A
// collider joins its scene's PhysicsWorld when it is attached (before any Awake of the same build, so a fresh
// copy can query its neighbours) and leaves it when detached. Queries see it only while it is enabled and its
// object is active in the hierarchy.
//
// Change shape fields through the setters (or Describe) so the world re-bins the collider.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/physics/WorldShape.h"

namespace engine {

class PhysicsWorld;

class Collider : public Component {
    ENGINE_OBJECT(Collider, Component)

  public:
    Vec3 Center() const { return center_; }
    void SetCenter(Vec3 center);

    // The shape in world space as the object stands now.
    virtual WorldShape ComputeWorldShape() const = 0;

    // The world this collider is registered with; null while it is not attached.
    PhysicsWorld* World() const { return world_; }

    // Writes through Describe (loading, inspectors) may change the shape, so it is re-binned afterwards.
    void Describe(Fields& fields) override;
    void OnAttach() override;
    void OnDetach() override;
    void OnTransformChanged() override;

  protected:
    // Tells the world the shape must be recomputed before the next query.
    void ShapeChanged();

  private:
    friend class PhysicsWorld;
    Vec3 center_{0.0f};
    PhysicsWorld* world_ = nullptr;
    std::uint32_t body_ = 0;
};

}  // namespace engine
