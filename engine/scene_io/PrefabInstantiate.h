#pragma once
// Instances of a template at run time. The whole copy is built from the template's JSON inside one
// BuildScope, so every component of the copy is attached (colliders registered) before any of its Awake runs,
// and Awake runs in hierarchy order with every reference already resolved. Paths inside the template point
// into this copy; absolute paths ("/Canvas/...") into the scene. Acts on the parent's scene, or the active
// scene. Throws ContentError (and leaves nothing of the copy) when the template does not fit its classes any
// more, and BuildError (the copy rolled back) when one of its Awake hooks throws. A template is read and
// checked by its first copy, not when it is loaded: the first Instantiate is where a broken one fails.
#include "engine/core/GameObject.h"
#include "engine/scene_io/Prefab.h"

namespace engine {

// Keeps the template's own local pose, under `parent` or at the root.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
// Places the copy's root at a world position and rotation.
GameObject* Instantiate(const Prefab& prefab, Vec3 position, Quat rotation, Transform* parent = nullptr);

// The ContentError a broken template gives at its first copy, without placing one: the copy is built into a
// scratch scene and dropped, no hook runs. Absolute paths (into the scene it will be placed in) are left
// unchecked. For checking content ahead of play.
void CheckTemplate(const Prefab& prefab);

}  // namespace engine
