#pragma once
// Per-scene lists of the attached components of one class, for classes that must answer "all of mine in this
// scene" every frame without walking the scene (cameras, canvases, effects). A component adds itself in
// OnAttach and removes itself in OnDetach; a scene detaches everything when it dies, so no list outlives its
// scene. Lists keep attach order; use HierarchyOrder.h where hierarchy order matters. The table is looked up
// by scene only, never iterated, so pointer order never reaches the game.
#include <algorithm>
#include <map>
#include <vector>

namespace engine {

class Scene;

template <class T>
class SceneRegistry {
  public:
    static void Add(const Scene* scene, T* component) { Table()[scene].push_back(component); }

    static void Remove(const Scene* scene, T* component) {
        auto& table = Table();
        auto it = table.find(scene);
        if (it == table.end()) {
            return;
        }
        auto& list = it->second;
        list.erase(std::remove(list.begin(), list.end(), component), list.end());
        if (list.empty()) {
            table.erase(it);
        }
    }

    // The attached components of `scene`, in attach order (empty when there are none).
    static const std::vector<T*>& In(const Scene* scene) {
        static const std::vector<T*> kNone;
        const auto& table = Table();
        auto it = table.find(scene);
        return it == table.end() ? kNone : it->second;
    }

  private:
    static std::map<const Scene*, std::vector<T*>>& Table() {
        static std::map<const Scene*, std::vector<T*>> table;
        return table;
    }
};

}  // namespace engine
