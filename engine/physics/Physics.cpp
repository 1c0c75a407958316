/*
 * Forwards queries to the active scene's world, looked up with Find rather than Of; without a
 * world the result is an empty list, or false with `hit` untouched.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius) {
    PhysicsWorld* world = PhysicsWorld::Find(*Scene::Active());
    return world ? world->OverlapSphere(center, radius) : std::vector<Collider*>();
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    PhysicsWorld* world = PhysicsWorld::Find(*Scene::Active());
    return world != nullptr && world->Raycast(ray, maxDistance, hit);
}

}  // namespace engine
