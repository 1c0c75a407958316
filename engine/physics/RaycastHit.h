#pragma once
// What a raycast found: the entry point, the outward surface normal there, the distance along the ray from
// its origin, and the collider.
#include "engine/core/Math.h"

namespace engine {

class Collider;

struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
};

}  // namespace engine
