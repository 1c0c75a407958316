#pragma once
// The physics queries on the active scene, for game code: Physics::OverlapSphere(cell position, 5.0f).
// Same results and order as PhysicsWorld (see there); a scene without colliders finds nothing.
#include <limits>
#include <vector>

#include "engine/gfx/Ray.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Physics {
  public:
    static std::vector<Collider*> OverlapSphere(Vec3 center, float radius);
    static bool Raycast(const Ray& ray, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity());
};

}  // namespace engine
