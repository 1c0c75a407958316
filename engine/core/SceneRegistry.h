#pragma once
// Per-scene lists of the attached components of one class, for classes that must answer "all of mine in this
// scene" every frame without walking the scene (cameras, canvases, effects). A component adds itself in
// OnAttach and removes itself in OnDetach. Each list lives in its scene's context, so it dies with the scene.
// Lists keep attach order; use HierarchyOrder.h where hierarchy order matters. The index is looked up only,
// never iterated, so pointer order never reaches the game. Removal is O(1) (the slot is cleared and the list
// compacted on the next read), so tearing down a large board stays linear.
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

template <class T>
class SceneRegistry {
  public:
    static void Add(const Scene* scene, T* component) {
        Entry& entry = scene->Context().template Get<Entry>();
        entry.index[component] = entry.slots.size();
        entry.slots.push_back(component);
    }

    static void Remove(const Scene* scene, T* component) {
        Entry* entry = scene != nullptr ? scene->Context().template Find<Entry>() : nullptr;
        if (entry == nullptr) {
            return;
        }
        auto found = entry->index.find(component);
        if (found == entry->index.end()) {
            return;
        }
        entry->slots[found->second] = nullptr;
        entry->index.erase(found);
    }

    // The attached components of `scene`, in attach order (empty when there are none).
    static const std::vector<T*>& In(const Scene* scene) {
        static const std::vector<T*> kNone;
        Entry* entry = scene != nullptr ? scene->Context().template Find<Entry>() : nullptr;
        if (entry == nullptr) {
            return kNone;
        }
        if (entry->slots.size() != entry->index.size()) {
            Compact(*entry);
        }
        return entry->slots;
    }

  private:
    // The scene's list, as a context of its own.
    struct Entry {
        explicit Entry(Scene&) {}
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
};

}  // namespace engine
