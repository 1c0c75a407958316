#pragma once
// A half line in world space. `direction` is unit length when it comes from the engine (Camera, physics);
// queries normalise whatever they are given.
#include "engine/core/Math.h"

namespace engine {

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};

    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
