#pragma once
// A node of the scene tree: a name, an active-self flag, a tag, a Transform, components and ordered children.
// Active in hierarchy = active self and every ancestor active self. Objects are owned by their parent (or by
// the scene for roots) and created through the Scene.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectMemory.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
    ENGINE_OBJECT(GameObject, Object)

  public:
    GameObject();
    ~GameObject() override;

    Transform* transform() const { return transform_; }
    Scene* GetScene() const { return scene_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    // Activating runs the pending Awake of the components that become active, in hierarchy order.
    void SetActive(bool active);

    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }

    GameObject* Parent() const { return parent_; }
    // Whether a component asked to hear of this object's transform changing (Component::WatchTransform).
    bool HasTransformWatchers() const { return !transformWatchers_.empty(); }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }
    // "A/B/C" below this object; null when there is none.
    GameObject* FindChild(std::string_view path) const;
    // Slash-separated names from the root, starting with '/'.
    std::string Path() const;

    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(T::StaticType()));
    }
    Component* AddComponent(const TypeInfo& type);

    using ComponentList =
        std::vector<std::unique_ptr<Component>, detail::ObjectAllocator<std::unique_ptr<Component>>>;
    const ComponentList& Components() const { return components_; }

    // First component of class T (base classes and interfaces count); null when there is none.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object first, then descendants in hierarchy order; inactive descendants only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Calls `visit` for this object and every descendant, pre-order in hierarchy order. Returning false from
    // `visit` skips the object's subtree.
    template <class F>
    void Walk(F&& visit);

    // Keeps this root object when the next scene is loaded.
    void DontDestroyOnLoad() { persistent_ = true; }
    bool IsPersistent() const { return persistent_; }

  private:
    friend class Scene;
    friend class Transform;
    friend class Component;

    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    Transform* transform_ = nullptr;
    std::string tag_;
    bool activeSelf_ = true;
    bool persistent_ = false;
    bool dying_ = false;
    ComponentList components_;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<Component*> transformWatchers_;
};

namespace detail {
// A final component class with its own type record is exactly the components whose record it is: comparing
// the records is a call where a dynamic_cast walks the class tree, and lookups run per unit per frame.
template <class T>
constexpr bool IdentifiedByType() {
    if constexpr (!std::is_final_v<T> || !std::is_base_of_v<Component, T>) {
        return false;
    } else {
        return std::is_same_v<decltype(&T::GetType), const TypeInfo& (T::*)() const>;
    }
}

template <class T>
T* ComponentAs(Component* c) {
    if constexpr (IdentifiedByType<T>()) {
        return &c->GetType() == &T::StaticType() ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}
}  // namespace detail

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (c->IsAlive()) {
            if (auto* t = detail::ComponentAs<T>(c.get())) {
                return t;
            }
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (c->IsAlive()) {
            if (auto* t = detail::ComponentAs<T>(c.get())) {
                out.push_back(t);
            }
        }
    }
    return out;
}

template <class F>
void GameObject::Walk(F&& visit) {
    if (!visit(this)) {
        return;
    }
    // Index loop: a visitor may add children; new ones are visited too.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        children_[i]->Walk(visit);
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    const_cast<GameObject*>(this)->Walk([&](GameObject* go) {
        if (found != nullptr || (!includeInactive && !go->ActiveInHierarchy())) {
            return false;
        }
        found = go->GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    const_cast<GameObject*>(this)->Walk([&](GameObject* go) {
        if (!includeInactive && !go->ActiveInHierarchy()) {
            return false;
        }
        for (T* t : go->GetComponents<T>()) {
            out.push_back(t);
        }
        return true;
    });
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* go = this; go != nullptr; go = go->parent_) {
        if (T* t = go->GetComponent<T>()) {
            return t;
        }
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

}  // namespace engine
