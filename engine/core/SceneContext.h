#pragma once
// Per-scene state of modules the core does not know: the physics world, the navigation world, component
// registries. A module defines its own context class and reaches it through its scene; the scene owns it and
// destroys it after its last object is gone, so nothing of it outlives the scene or reaches a later scene.
//
// A context class T is constructible from Scene& (a private constructor may befriend SceneContext). Slots
// are found by type; there are a handful per scene, so the list is searched. Nothing iterates it for the
// game: the only order it has is creation order, used to destroy the newest first.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Scene;

class SceneContext {
  public:
    explicit SceneContext(Scene& scene) : scene_(scene) {}
    ~SceneContext() { Clear(); }
    SceneContext(const SceneContext&) = delete;
    SceneContext& operator=(const SceneContext&) = delete;

    // The scene's T, created on first use.
    template <class T>
    T& Get() {
        if (T* found = Find<T>()) {
            return *found;
        }
        auto holder = std::make_unique<HolderOf<T>>();
        holder->value.reset(new T(scene_));
        T& made = *holder->value;
        slots_.push_back(Slot{Key<T>(), std::move(holder)});
        return made;
    }

    // The scene's T, or null when nothing asked for one yet (or it was dropped).
    template <class T>
    T* Find() const {
        for (const Slot& slot : slots_) {
            if (slot.key == Key<T>()) {
                return static_cast<HolderOf<T>*>(slot.holder.get())->value.get();
            }
        }
        return nullptr;
    }

    // Destroys the scene's T now (a module whose state has emptied starts afresh next time).
    template <class T>
    void Drop() {
        for (auto it = slots_.begin(); it != slots_.end(); ++it) {
            if (it->key == Key<T>()) {
                std::unique_ptr<Holder> doomed = std::move(it->holder);
                slots_.erase(it);
                return;  // `doomed` dies here, after the slot left the list
            }
        }
    }

    // Contexts made so far (for leak checks).
    std::size_t Size() const { return slots_.size(); }

    // Destroys every context, newest first.
    void Clear() {
        while (!slots_.empty()) {
            std::unique_ptr<Holder> doomed = std::move(slots_.back().holder);
            slots_.pop_back();
        }
    }

  private:
    struct Holder {
        virtual ~Holder() = default;
    };
    template <class T>
    struct HolderOf final : Holder {
        std::unique_ptr<T> value;
    };
    struct Slot {
        const void* key;
        std::unique_ptr<Holder> holder;
    };

    // One address per type, the same in every translation unit.
    template <class T>
    static const void* Key() {
        static const char key = 0;
        return &key;
    }

    Scene& scene_;
    std::vector<Slot> slots_;
};

}  // namespace engine
