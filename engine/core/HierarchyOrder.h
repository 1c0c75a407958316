#pragma once
// Hierarchy (pre-order) position of an object as comparable sibling indices, for ordering a handful of
// objects without walking the whole scene.
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

// Sibling indices from the root down; comparing two of these lexicographically is hierarchy order.
std::vector<int> HierarchyPath(const GameObject* object);

// Sorts components by the hierarchy order of their objects; components of one object keep their given order.
template <class T>
void SortByHierarchy(std::vector<T*>& components) {
    std::vector<std::pair<std::vector<int>, T*>> keyed;
    keyed.reserve(components.size());
    for (T* c : components) {
        keyed.emplace_back(HierarchyPath(c->gameObject()), c);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        components[i] = keyed[i].second;
    }
}

}  // namespace engine
