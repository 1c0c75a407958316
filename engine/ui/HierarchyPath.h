#pragma once
// Module-private: hierarchy (pre-order) position of an object as comparable sibling indices.
#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine::ui_detail {

// Sibling indices from the root down; comparing two of these lexicographically is hierarchy order.
inline std::vector<int> HierarchyPath(const GameObject* go) {
    std::vector<int> path;
    for (; go != nullptr; go = go->Parent()) {
        path.push_back(go->transform()->GetSiblingIndex());
    }
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace engine::ui_detail
