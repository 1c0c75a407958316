#pragma once
// Copies of live objects (a template's prototype or any scene object). The whole copy is built, every
// component attached (colliders registered), and only then are the copy's Awake hooks run, in hierarchy
// order. References inside the copied subtree point into the copy; references outside it are kept. An Awake
// of the copy that throws rolls the whole copy back (BuildError): no half copy stays.
#include "engine/core/GameObject.h"

namespace engine {

// Keeps the original's local pose under `parent` (or at the root of the active scene).
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
// Places the copy at a world position and rotation.
GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                        Transform* parent = nullptr);
// The copy's component that corresponds to `component` of the original.
template <class T>
T* Instantiate(const T& component, Vec3 position, Quat rotation, Transform* parent = nullptr);

namespace detail {
GameObject* InstantiateMapped(const GameObject& original, Transform* parent, const Vec3* position,
                              const Quat* rotation, const Component* find, Component** found);
}

template <class T>
T* Instantiate(const T& component, Vec3 position, Quat rotation, Transform* parent) {
    Component* found = nullptr;
    detail::InstantiateMapped(*component.gameObject(), parent, &position, &rotation, &component, &found);
    return static_cast<T*>(found);
}

}  // namespace engine
