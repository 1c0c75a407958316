/*
 * Implements the parts of a scene node that depend on its parent, children and components:
 * activity, lookup by path and adding components. New components, and ones due to wake on
 * activation, are handed to the scene; an object without a scene only records its own state.
 */
#include "engine/core/GameObject.h"

#include <stdexcept>

#include "engine/core/Scene.h"

namespace engine {

ENGINE_REGISTER(GameObject)

GameObject::GameObject() = default;

GameObject::~GameObject() {
    // Children and components die with their owner; they were already told (OnDestroy) by the scene.
    children_.clear();
    // Children went first, so this object's components still exist while its descendants are
    // destroyed.
    components_.clear();
}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* go = this; go != nullptr; go = go->parent_) {
        if (!go->activeSelf_) {
            return false;
        }
    }
    return true;
}

void GameObject::SetActive(bool active) {
    activeSelf_ = active;
    // While the scene is building, or under an inactive ancestor, only the flag changes.
    if (!active || scene_ == nullptr || scene_->IsBuilding() || !ActiveInHierarchy()) {
        return;
    }
    // Wake the components that were waiting for their object to become active, in hierarchy order.
    Walk([this](GameObject* go) {
        if (!go->activeSelf_ || !go->IsAlive()) {
            return false;
        }
        // Indexed, because an Awake may add components and reallocate the vector.
        for (std::size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (c->attached_ && !c->awoken_ && c->IsAlive()) {
                scene_->AwakeComponent(c);
            }
        }
        return true;
    });
}

// An empty path gives this object, and a leading slash is ignored rather than meaning the root.
// With both children present, "A//../B" enters A, skips the empty part, returns here and enters B;
// ".." above a root gives null.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty() && current != nullptr) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (name.empty() || name == ".") {
            continue;
        }
        if (name == "..") {
            current = current->parent_;
            continue;
        }
        const GameObject* next = nullptr;
        for (const auto& child : current->children_) {
            if (child->IsAlive() && child->Name() == name) {
                next = child.get();
                break;
            }
        }
        current = next;
    }
    return const_cast<GameObject*>(current);
}

std::string GameObject::Path() const {
    std::string path;
    for (const GameObject* go = this; go != nullptr; go = go->parent_) {
        path.insert(0, "/" + go->Name());
    }
    return path;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.isComponent || !type.create) {
        throw std::invalid_argument("AddComponent: '" + type.name + "' is not a concrete component class");
    }
    if (type.IsA(Transform::StaticType()) && transform_ != nullptr) {
        throw std::invalid_argument("AddComponent: '" + Name() + "' already has its Transform");
    }
    std::unique_ptr<Object> created = type.create();
    auto* component = static_cast<Component*>(created.release());
    // The owner is set before the scene hears of the component, so that the component can already
    // reach its object then.
    component->gameObject_ = this;
    components_.emplace_back(component);
    if (scene_ != nullptr) {
        scene_->ComponentCreated(component);
    }
    return component;
}

}  // namespace engine
