#pragma once
// Per-scene lists of the attached components of one class, for classes that must answer "all of mine in this
// scene" every frame without walking the scene (cameras, canvases, effects). A component adds itself in
// OnAttach and removes itself in OnDetach; a scene detaches everything when it dies, so no list outlives its
// scene. Lists keep attach order; use HierarchyOrder.h where hierarchy order matters. The tables are looked up
// only, never iterated, so pointer order never reaches the game. Removal is O(1) (the slot is cleared and the
// list compacted on the next read), so tearing down a large board stays linear.
#include <cstddef>
#include <map>
#include <unordered_map>
#include <vector>

namespace engine {

class Scene;

template <class T>
class SceneRegistry {
public:
    static void Add(const Scene* scene, T* component) {
        Entry& entry = Table()[scene];
        entry.index[component] = entry.slots.size();
        entry.slots.push_back(component);
    }

    static void Remove(const Scene* scene, T* component) {
        auto& table = Table();
        auto it = table.find(scene);
        if (it == table.end()) {
            return;
        }
        Entry& entry = it->second;
        auto found = entry.index.find(component);
        if (found == entry.index.end()) {
            return;
        }
        entry.slots[found->second] = nullptr;
        entry.index.erase(found);
        if (entry.index.empty()) {
            table.erase(it);
        }
    }

    // The attached components of `scene`, in attach order (empty when there are none).
    static const std::vector<T*>& In(const Scene* scene) {
        static const std::vector<T*> kNone;
        auto& table = Table();
        auto it = table.find(scene);
        if (it == table.end()) {
            return kNone;
        }
        Entry& entry = it->second;
        if (entry.slots.size() != entry.index.size()) {
            Compact(entry);
        }
        return entry.slots;
    }

private:
    struct Entry {
        std::vector<T*> slots;
        std::unordered_map<T*, std::size_t> index;
    };

    static void Compact(Entry& entry) {
        std::size_t kept = 0;
        for (T* c : entry.slots) {
            if (c != nullptr) {
                entry.index[c] = kept;
                entry.slots[kept++] = c;
            }
        }
        entry.slots.resize(kept);
    }

    static std::map<const Scene*, Entry>& Table() {
        static std::map<const Scene*, Entry> table;
        return table;
    }
};

}  // namespace engine
