/*
 * Copies a subtree in two passes inside one BuildScope. CopyTree first creates the objects and
 * components and records which copy belongs to which original; InstantiateMapped then copies the
 * fields through that map. The split matters because a field may refer to an object later in the
 * walk, which has no copy until the first pass ends.
 */
#include "engine/core/Instantiate.h"

#include <map>

#include "engine/core/FieldCopy.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

struct Copier {
    Scene& scene;
    // Looked up only, never iterated.
    std::map<const Object*, Object*> mapping;
    // In creation order. The field pass walks this list, since the map is ordered by address,
    // which can differ between runs.
    std::vector<std::pair<Component*, Component*>> componentPairs;

    GameObject* CopyTree(const GameObject& original, Transform* parent) {
        GameObject* copy = scene.CreateGameObject(original.Name(), parent);
        copy->SetTag(original.Tag());
        copy->SetActive(original.ActiveSelf());
        const Transform* from = original.transform();
        copy->transform()->SetLocalPosition(from->LocalPosition());
        copy->transform()->SetLocalRotation(from->LocalRotation());
        copy->transform()->SetLocalScale(from->LocalScale());
        mapping[&original] = copy;
        mapping[from] = copy->transform();
        for (const auto& component : original.Components()) {
            // The new object already has a transform, mapped above, so the original's is not added
            // a second time.
            if (!component->IsAlive() || component.get() == from) {
                continue;
            }
            Component* c = copy->AddComponent(component->GetType());
            mapping[component.get()] = c;
            componentPairs.emplace_back(component.get(), c);
        }
        for (const auto& child : original.Children()) {
            if (child->IsAlive()) {
                CopyTree(*child, copy->transform());
            }
        }
        return copy;
    }
};

}  // namespace

namespace detail {

GameObject* InstantiateMapped(const GameObject& original, Transform* parent, const Vec3* position,
                              const Quat* rotation, const Component* find, Component** found) {
    Scene& scene = parent ? *parent->GetScene() : *Scene::Active();
    // An exception before the commit drops the half-made copy; a failing Awake rolls the copy back.
    Scene::BuildScope scope(scene);
    Copier copier{scene, {}, {}};
    GameObject* copy = copier.CopyTree(original, parent);
    // A reference without an entry is returned unchanged: if A refers to B inside the subtree and
    // C outside it, A's copy refers to B's copy and to the same C.
    const ReferenceRemap remap = [&copier](Object* ref) -> Object* {
        auto it = copier.mapping.find(ref);
        return it == copier.mapping.end() ? ref : it->second;
    };
    for (auto& [from, to] : copier.componentPairs) {
        CopyFields(*from, *to, remap);
    }
    // After the fields: a component that keeps its own pose data (a UI element's anchored position) must not
    // overwrite the pose the caller asked for.
    if (position != nullptr) {
        copy->transform()->SetPosition(*position);
    }
    if (rotation != nullptr) {
        copy->transform()->SetRotation(*rotation);
    }
    if (find != nullptr) {
        // The cast holds because a component's address is only ever mapped to the component made
        // from it.
        auto it = copier.mapping.find(find);
        *found = it == copier.mapping.end() ? nullptr : static_cast<Component*>(it->second);
    }
    // Fields, pose and the found component must be set by now, because Awake hooks may run from
    // here on.
    scope.Commit();
    return copy;
}

}  // namespace detail

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    return detail::InstantiateMapped(original, parent, nullptr, nullptr, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
    return detail::InstantiateMapped(original, parent, &position, &rotation, nullptr, nullptr);
}

}  // namespace engine
