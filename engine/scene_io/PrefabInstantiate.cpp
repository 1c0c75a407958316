/*
 * Builds a copy of a template into a scene, with both Instantiate overloads passing through Build;
 * a null position or rotation there means the template's own is kept.
 */
#include "engine/scene_io/PrefabInstantiate.h"

#include "engine/core/Scene.h"
#include "engine/scene_io/ContentBuilder.h"

namespace engine {

namespace {
GameObject* Build(const Prefab& prefab, Transform* parent, const Vec3* position, const Quat* rotation) {
    // Without a parent there must be an active scene, since the pointer is dereferenced unchecked.
    Scene& scene = parent != nullptr ? *parent->GetScene() : *Scene::Active();
    Scene::BuildScope scope(scene);
    detail::ContentBuilder builder(scene, detail::ContentBuilder::Mode::kBuild);
    GameObject* root = builder.BuildTemplate(prefab, parent);
    // Placed before Commit, so Awake already sees the final pose.
    if (position != nullptr) {
        root->transform()->SetPosition(*position);
    }
    if (rotation != nullptr) {
        root->transform()->SetRotation(*rotation);
    }
    builder.ResolveReferences();
    scope.Commit();
    return root;
}
}  // namespace

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    return Build(prefab, parent, nullptr, nullptr);
}

GameObject* Instantiate(const Prefab& prefab, Vec3 position, Quat rotation, Transform* parent) {
    return Build(prefab, parent, &position, &rotation);
}

void CheckTemplate(const Prefab& prefab) {
    // The qualifier matters: a plain call would find this function and recurse.
    detail::CheckTemplate(prefab);
}

}  // namespace engine
