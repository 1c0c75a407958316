/*
 * Climbs from an object to its root collecting sibling indices, then reverses them; null gives an
 * empty path.
 */
#include "engine/core/HierarchyOrder.h"

namespace engine {

std::vector<int> HierarchyPath(const GameObject* object) {
    std::vector<int> path;
    for (; object != nullptr; object = object->Parent()) {
        path.push_back(object->transform()->GetSiblingIndex());
    }
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace engine
