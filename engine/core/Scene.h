#pragma once
// The tree of live GameObjects. Owns the root objects, runs creation (attach, then Awake in hierarchy order),
// destruction (deferred to the end of the frame, or at once) and answers the scene queries. Every query
// returns objects in hierarchy order: roots in creation order, then pre-order through the children.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneContext.h"

namespace engine {

class Scene {
  public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // State of other modules kept for this scene (its physics and navigation worlds, component registries).
    // It dies with the scene, after the scene's last object. Reachable from a const scene: it is beside the
    // tree, not part of it.
    SceneContext& Context() const { return context_; }

    // The scene that engine-wide calls (Instantiate, Find, Destroy) act on.
    static Scene* Active();
    static void SetActive(Scene* scene);

    // A new object under `parent` (or at the root). Outside a BuildScope it is live at once.
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);

    // Objects and components made while a scope is open stay inert until the outermost scope commits: then
    // all of them are attached, and then awoken in hierarchy order. Scene loading and template copies build
    // inside one, so every collider of the new part is registered before any of its Awake runs.
    //
    // A scope that closes without Commit (an exception on the way, or a deliberate dry build) drops
    // everything built in it without running any hook. A commit whose OnAttach or Awake throws rolls the
    // whole build back: what already woke gets OnDestroy, everything it made (objects made by its own Awake
    // hooks too) leaves the scene, and a BuildError naming the object and class is thrown. The component that
    // threw gets no OnDestroy: its Awake never finished.
    class BuildScope {
      public:
        explicit BuildScope(Scene& scene);
        ~BuildScope() noexcept;
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;
        // Ends the build. An inner scope hands its part to the enclosing one; the outermost wakes it.
        void Commit();

      private:
        Scene& scene_;
        std::size_t firstBuilt_;
        bool closed_ = false;
    };
    bool IsBuilding() const { return buildDepth_ > 0; }

    // Destroyed at the end of the frame (a GameObject with its subtree, or one component).
    void Destroy(Object* object);
    // Destroyed now: OnDestroy runs, the object leaves the tree. Memory is kept until CollectGarbage, so a
    // caller iterating raw pointers during the frame can still ask IsAlive().
    void DestroyImmediate(Object* object);
    // Frame-loop steps.
    void ProcessPendingDestroys();
    void CollectGarbage();
    // Destroys every root object (persistent ones too when `includePersistent`).
    void Clear(bool includePersistent);

    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }

    // Calls visit(GameObject*) pre-order over the whole scene; returning false skips a subtree.
    template <class F>
    void Walk(F&& visit) {
        for (std::size_t i = 0; i < roots_.size(); ++i) {
            // A root killed during a sweep window is still listed until the sweep; its subtree is all dead.
            if (roots_[i]->IsAlive()) {
                roots_[i]->Walk(visit);
            }
        }
    }

    // All components of class T (base classes and interfaces count) on objects active in the hierarchy.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false);
    template <class T>
    T* FindObjectOfType(bool includeInactive = false);
    // "/Root/Child/Leaf" from the root, or a plain name searched in hierarchy order.
    GameObject* Find(std::string_view pathOrName) const;
    GameObject* FindWithTag(std::string_view tag) const;

    // Bumped whenever objects or components are added, removed or reordered.
    std::uint64_t StructureVersion() const { return structureVersion_; }
    // Bumped whenever a component whose class has the lifecycle hook `hook` (one kHook... bit) is added or
    // removed, or an object holding one moves in the hierarchy. Changes that touch no such component leave
    // it, so lists of the components with one hook survive the objects without it that come and go every
    // frame.
    std::uint64_t HookVersion(std::uint32_t hook) const;
    // Components awoken and not yet started, in the order they were awoken (classes with neither Start nor a
    // per-frame hook count as started once awake and never wait). The second form fills `out`, whose buffer
    // the queue keeps.
    std::vector<Component*> TakePendingStarts();
    void TakePendingStarts(std::vector<Component*>& out);
    void RequeueStart(Component* component);

  private:
    friend class GameObject;
    friend class Transform;
    void AdoptRoot(std::unique_ptr<GameObject> object, int index = -1);
    std::unique_ptr<GameObject> Detach(GameObject* object);
    void ComponentCreated(Component* component);
    void FinishBuild();
    void DropUnfinished(std::size_t firstBuilt) noexcept;
    void RollBack(const std::vector<Component*>& built) noexcept;
    // Runs a teardown hook; while a failed build rolls back, an error is logged instead of thrown so the rest
    // of the build still goes.
    void Teardown(Component* component, void (Component::*hook)(), const char* name);
    void AwakeTree(GameObject* root);
    void AwakeComponent(Component* component);
    static void PrefetchTree(const GameObject& go);
    void KillTree(GameObject* object);
    void KillComponent(Component* component);
    // Moves the roots Clear killed to the graveyard in one pass, keeping the order of the others.
    void SweepDeadRoots();

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Object*> pendingDestroy_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    std::vector<Component*> built_;
    std::vector<Component*> pendingStart_;
    // The component lists of the commits running now (outermost first): whatever their hooks create joins
    // them, so a rollback takes it too.
    std::vector<std::vector<Component*>*> commits_;
    int buildDepth_ = 0;
    bool rollingBack_ = false;
    // While a DeferRootSweep is open (Clear, the end-of-frame destroys), killed roots stay in the root list,
    // dead, until one sweep when the outermost closes: removing each from the middle of a long list made
    // destroying many roots quadratic. Walks skip them; sibling indices count only the live ones.
    class DeferRootSweep {
      public:
        explicit DeferRootSweep(Scene& scene);
        ~DeferRootSweep();
        DeferRootSweep(const DeferRootSweep&) = delete;
        DeferRootSweep& operator=(const DeferRootSweep&) = delete;
        void Finish();

      private:
        Scene& scene_;
        bool done_ = false;
    };
    int sweepDepth_ = 0;
    std::size_t deadRootsInPlace_ = 0;
    // Hooks of the component classes in the dead roots awaiting the sweep.
    std::uint32_t sweptHooks_ = 0;
    // The objects of the subtrees being killed now (KillTree may nest through OnDestroy hooks).
    std::vector<GameObject*> killing_;
    // Position in roots_ of the live root with sibling index `index` (roots_.size() past the last).
    std::size_t RootSlot(int index) const;
    int RootIndexOf(const GameObject* root) const;
    mutable SceneContext context_{*this};
    std::uint64_t structureVersion_ = 0;
    // One counter per hook bit.
    std::array<std::uint64_t, 32> hookVersions_{};
    void TouchHooks(std::uint32_t hooks);
    static std::uint32_t SubtreeHooks(const GameObject& object);
};

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    Walk([&](GameObject* go) {
        if (!includeInactive && !go->ActiveSelf()) {
            return false;
        }
        for (const auto& c : go->Components()) {
            if (c->IsAlive()) {
                if (T* t = dynamic_cast<T*>(c.get())) {
                    out.push_back(t);
                }
            }
        }
        return true;
    });
    return out;
}

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    Walk([&](GameObject* go) {
        if (found != nullptr || (!includeInactive && !go->ActiveSelf())) {
            return false;
        }
        found = go->GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

// Engine-wide helpers acting on the active scene.
inline void Destroy(Object* object) {
    Scene::Active()->Destroy(object);
}
inline void DestroyImmediate(Object* object) {
    Scene::Active()->DestroyImmediate(object);
}

}  // namespace engine
