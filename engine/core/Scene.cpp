#include "engine/core/Scene.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "engine/core/BuildError.h"
#include "engine/core/Log.h"
#include "engine/core/Prefetch.h"

namespace engine {

namespace {
Scene* g_active = nullptr;
}

Scene::Scene() {
    if (g_active == nullptr) {
        g_active = this;
    }
}

Scene::~Scene() {
    Clear(true);
    CollectGarbage();
    // After the objects: components leave their worlds and registries as they go.
    context_.Clear();
    if (g_active == this) {
        g_active = nullptr;
    }
}

Scene* Scene::Active() {
    if (g_active == nullptr) {
        throw std::logic_error("no active scene");
    }
    return g_active;
}

void Scene::SetActive(Scene* scene) {
    g_active = scene;
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>();
    GameObject* go = owned.get();
    go->SetName(std::move(name));
    go->scene_ = this;
    if (parent != nullptr) {
        go->parent_ = parent->gameObject();
        parent->gameObject()->children_.push_back(std::move(owned));
    } else {
        AdoptRoot(std::move(owned));
    }
    ++structureVersion_;
    go->transform_ = static_cast<Transform*>(go->AddComponent(Transform::StaticType()));
    return go;
}

void Scene::AdoptRoot(std::unique_ptr<GameObject> object, int index) {
    const std::size_t at = index < 0 ? roots_.size() : RootSlot(index);
    if (at >= roots_.size()) {
        roots_.push_back(std::move(object));
    } else {
        roots_.insert(roots_.begin() + static_cast<std::ptrdiff_t>(at), std::move(object));
    }
}

std::size_t Scene::RootSlot(int index) const {
    if (deadRootsInPlace_ == 0) {
        return std::min(static_cast<std::size_t>(index), roots_.size());
    }
    int live = 0;
    for (std::size_t i = 0; i < roots_.size(); ++i) {
        if (roots_[i]->IsAlive() && live++ == index) {
            return i;
        }
    }
    return roots_.size();
}

int Scene::RootIndexOf(const GameObject* root) const {
    int live = 0;
    for (const auto& r : roots_) {
        if (r.get() == root) {
            return live;
        }
        if (deadRootsInPlace_ == 0 || r->IsAlive()) {
            ++live;
        }
    }
    return -1;
}

std::unique_ptr<GameObject> Scene::Detach(GameObject* object) {
    auto& siblings = object->parent_ ? object->parent_->children_ : roots_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == object) {
            TouchHooks(SubtreeHooks(*object));
            std::unique_ptr<GameObject> owned = std::move(*it);
            siblings.erase(it);
            ++structureVersion_;
            return owned;
        }
    }
    throw std::logic_error("Detach: '" + object->Name() + "' is not in its parent's children");
}

std::uint64_t Scene::HookVersion(std::uint32_t hook) const {
    for (std::size_t bit = 0; bit < hookVersions_.size(); ++bit) {
        if (((hook >> bit) & 1u) != 0) {
            return hookVersions_[bit];
        }
    }
    return 0;
}

void Scene::TouchHooks(std::uint32_t hooks) {
    for (std::size_t bit = 0; hooks != 0; ++bit, hooks >>= 1) {
        if ((hooks & 1u) != 0) {
            ++hookVersions_[bit];
        }
    }
}

std::uint32_t Scene::SubtreeHooks(const GameObject& object) {
    std::uint32_t hooks = 0;
    for (const auto& component : object.components_) {
        hooks |= component->GetType().hooks;
    }
    for (const auto& child : object.children_) {
        hooks |= SubtreeHooks(*child);
    }
    return hooks;
}

void Scene::ComponentCreated(Component* component) {
    ++structureVersion_;
    component->classHooks_ = component->GetType().hooks;
    TouchHooks(component->classHooks_);
    for (std::vector<Component*>* commit : commits_) {
        commit->push_back(component);
    }
    if (buildDepth_ > 0) {
        built_.push_back(component);
        return;
    }
    component->attached_ = true;
    component->OnAttach();
    if (component->IsAlive() && component->gameObject()->ActiveInHierarchy()) {
        AwakeComponent(component);
    }
}

Scene::BuildScope::BuildScope(Scene& scene) : scene_(scene), firstBuilt_(scene.built_.size()) {
    ++scene_.buildDepth_;
}

Scene::BuildScope::~BuildScope() noexcept {
    if (!closed_) {
        closed_ = true;
        --scene_.buildDepth_;
        scene_.DropUnfinished(firstBuilt_);
    }
}

void Scene::BuildScope::Commit() {
    if (closed_) {
        throw std::logic_error("BuildScope::Commit: the build was already committed");
    }
    closed_ = true;
    if (--scene_.buildDepth_ == 0) {
        scene_.FinishBuild();
    }
}

void Scene::DropUnfinished(std::size_t firstBuilt) noexcept {
    // Nothing built in an open scope was attached or woken, so it goes without any hook. An enclosing scope
    // keeps its part.
    auto& built = built_;
    std::set<const GameObject*> made;  // looked up only
    for (std::size_t i = firstBuilt; i < built.size(); ++i) {
        GameObject* go = built[i]->gameObject();
        if (built[i] == go->transform()) {
            made.insert(go);
        }
    }
    std::vector<GameObject*> tops;
    for (std::size_t i = firstBuilt; i < built.size(); ++i) {
        GameObject* go = built[i]->gameObject();
        if (built[i] == go->transform() && go->IsAlive() && made.count(go->parent_) == 0) {
            tops.push_back(go);
        }
    }
    for (GameObject* go : tops) {
        go->Walk([](GameObject* node) {
            for (auto& c : node->components_) {
                c->MarkDead();
            }
            node->MarkDead();
            return true;
        });
        graveyard_.push_back(Detach(go));
    }
    // Components this scope added to objects made before it die too.
    for (std::size_t i = firstBuilt; i < built.size(); ++i) {
        if (built[i]->IsAlive()) {
            KillComponent(built[i]);
        }
    }
    built.resize(firstBuilt);
}

void Scene::FinishBuild() {
    std::vector<Component*> built;
    built.swap(built_);
    commits_.push_back(&built);
    Component* failed = nullptr;
    const char* hook = "";
    std::string what;
    // Index loops: hooks may create objects, which join `built`.
    for (std::size_t i = 0; i < built.size() && failed == nullptr; ++i) {
        Component* c = built[i];
        if (c->IsAlive() && !c->attached_) {
            c->attached_ = true;
            try {
                c->OnAttach();
            } catch (const std::exception& e) {
                failed = c;
                hook = "OnAttach";
                what = e.what();
            } catch (...) {
                failed = c;
                hook = "OnAttach";
                what = "unknown exception";
            }
        }
    }
    for (std::size_t i = 0; i < built.size() && failed == nullptr; ++i) {
        Component* c = built[i];
        if (c->IsAlive() && !c->awoken_ && c->gameObject()->ActiveInHierarchy()) {
            try {
                AwakeComponent(c);
            } catch (const std::exception& e) {
                failed = c;
                hook = "Awake";
                what = e.what();
            } catch (...) {
                failed = c;
                hook = "Awake";
                what = "unknown exception";
            }
        }
    }
    commits_.pop_back();
    if (failed == nullptr) {
        return;
    }
    // Named before the rollback: the path is read from the tree.
    BuildError error(failed->gameObject()->Path(), failed->GetType().name, hook, what);
    // The hook that threw did not finish, so its counterpart (OnDetach, OnDestroy) does not run for it.
    if (failed->awoken_) {
        failed->awoken_ = false;
    } else {
        failed->attached_ = false;
    }
    RollBack(built);
    throw error;
}

void Scene::RollBack(const std::vector<Component*>& built) noexcept {
    const bool outer = !rollingBack_;
    rollingBack_ = true;
    std::set<const GameObject*> made;  // looked up only
    for (Component* c : built) {
        if (c == c->gameObject()->transform()) {
            made.insert(c->gameObject());
        }
    }
    std::vector<GameObject*> tops;
    for (Component* c : built) {
        GameObject* go = c->gameObject();
        if (c == go->transform() && go->IsAlive() && made.count(go->parent_) == 0) {
            tops.push_back(go);
        }
    }
    for (GameObject* go : tops) {
        if (go->IsAlive()) {
            KillTree(go);
        }
    }
    for (Component* c : built) {
        if (c->IsAlive()) {
            KillComponent(c);
        }
    }
    if (outer) {
        rollingBack_ = false;
    }
}

void Scene::Teardown(Component* component, void (Component::*hook)(), const char* name) {
    if (!rollingBack_) {
        (component->*hook)();
        return;
    }
    try {
        (component->*hook)();
    } catch (const std::exception& e) {
        Log::Error(std::string(name) + " of " + component->GetType().name + " on " +
                   component->gameObject()->Path() + " failed while a failed build was undone: " + e.what());
    } catch (...) {
        Log::Error(std::string(name) + " of " + component->GetType().name + " on " +
                   component->gameObject()->Path() + " failed while a failed build was undone");
    }
}

void Scene::AwakeComponent(Component* component) {
    component->awoken_ = true;
    component->Awake();
    if ((component->GetType().hooks & (kHookStart | kHookUpdate | kHookLateUpdate | kHookFixedUpdate)) == 0) {
        // Nothing waits for its Start (a transform, a renderer): queueing it would only have it checked,
        // and while its object is inactive requeued, every frame.
        component->started_ = true;
        return;
    }
    if (component->IsAlive() && !component->startQueued_) {
        component->startQueued_ = true;
        pendingStart_.push_back(component);
    }
}

std::vector<Component*> Scene::TakePendingStarts() {
    std::vector<Component*> out;
    TakePendingStarts(out);
    return out;
}

void Scene::TakePendingStarts(std::vector<Component*>& out) {
    out.clear();
    // The queue takes over the caller's buffer: no allocation in a frame that starts nothing new.
    out.swap(pendingStart_);
    out.erase(std::remove_if(out.begin(), out.end(), [](Component* c) { return !c->IsAlive(); }), out.end());
}

void Scene::RequeueStart(Component* component) {
    pendingStart_.push_back(component);
}

void Scene::Destroy(Object* object) {
    if (object != nullptr && object->IsAlive()) {
        pendingDestroy_.push_back(object);
    }
}

void Scene::PrefetchTree(const GameObject& go) {
    for (const auto& c : go.components_) {
        // The part of a component the teardown reads (its flags and hooks) lies in its first lines.
        PrefetchBytes<64>(c.get());
    }
    for (const auto& child : go.children_) {
        PrefetchObject(child.get());
    }
    for (const auto& child : go.children_) {
        PrefetchTree(*child);
    }
}

void Scene::ProcessPendingDestroys() {
    std::vector<Object*> pending;
    pending.swap(pendingDestroy_);
    // What dies here was mostly made many frames ago and has left the cache since: walking each tree as it
    // is torn down waits for one miss after another, a light walk over all of them first lets them overlap.
    for (Object* object : pending) {
        if (object->IsAlive() && &object->GetType() == &GameObject::StaticType()) {
            PrefetchTree(*static_cast<const GameObject*>(object));
        }
    }
    // Killed roots stay in place until one sweep at the end: a frame in which thousands of units arrive
    // detached each from the middle of a root list thousands long.
    DeferRootSweep defer(*this);
    for (Object* object : pending) {
        // Memory of anything destroyed this frame is still held by the graveyard, so the check is safe.
        if (object->IsAlive()) {
            DestroyImmediate(object);
        }
    }
    defer.Finish();
    // The list keeps its capacity for the next frame's destroys.
    pending.clear();
    if (pendingDestroy_.empty()) {
        pendingDestroy_.swap(pending);
    }
}

void Scene::DestroyImmediate(Object* object) {
    if (object == nullptr || !object->IsAlive()) {
        return;
    }
    // GameObject is final: its type record names it exactly, without walking the class tree.
    if (&object->GetType() == &GameObject::StaticType()) {
        KillTree(static_cast<GameObject*>(object));
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (c == c->gameObject()->transform()) {
            throw std::invalid_argument("Destroy: a Transform cannot be removed from '" +
                                        c->gameObject()->Name() + "'");
        }
        KillComponent(c);
    } else {
        throw std::invalid_argument("Destroy: '" + object->Name() + "' is not a scene object or component");
    }
}

void Scene::KillTree(GameObject* root) {
    if (root->dying_) {
        return;
    }
    // The subtree goes into the shared list after whatever an outer KillTree (whose OnDestroy hook destroyed
    // this tree) still holds there, and leaves it again at the end: no list allocated per destroyed object.
    const std::size_t first = killing_.size();
    root->Walk([this](GameObject* go) {
        if (go->dying_ || !go->IsAlive()) {
            return false;
        }
        go->dying_ = true;
        killing_.push_back(go);
        return true;
    });
    const std::size_t end = killing_.size();
    // OnDestroy first, for the whole subtree, while every sibling component is still reachable. Index loops:
    // the hooks may destroy more, which appends to the list.
    for (std::size_t n = first; n < end; ++n) {
        GameObject* go = killing_[n];
        for (std::size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (c->IsAlive() && c->awoken_ && (c->classHooks_ & kHookOnDestroy) != 0) {
                Teardown(c, &Component::OnDestroy, "OnDestroy");
            }
        }
    }
    std::uint32_t hooks = 0;
    for (std::size_t n = first; n < end; ++n) {
        GameObject* go = killing_[n];
        for (auto& c : go->components_) {
            const std::uint32_t classHooks = c->classHooks_;
            hooks |= classHooks;
            if (c->IsAlive()) {
                if (c->attached_ && (classHooks & kHookOnDetach) != 0) {
                    Teardown(c.get(), &Component::OnDetach, "OnDetach");
                }
                c->MarkDead();
            }
        }
        go->transformWatchers_.clear();
        go->MarkDead();
    }
    killing_.resize(first);
    if (sweepDepth_ > 0 && root->parent_ == nullptr) {
        ++deadRootsInPlace_;
        sweptHooks_ |= hooks;
        return;  // leaves the roots in one sweep
    }
    graveyard_.push_back(Detach(root));
}

void Scene::SweepDeadRoots() {
    if (deadRootsInPlace_ == 0) {
        return;
    }
    deadRootsInPlace_ = 0;
    // Compacts in place, keeping the order of the live roots. The hooks of the dead subtrees were gathered
    // as they died.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < roots_.size(); ++i) {
        if (roots_[i]->IsAlive()) {
            if (kept != i) {
                roots_[kept] = std::move(roots_[i]);
            }
            ++kept;
        } else {
            graveyard_.push_back(std::move(roots_[i]));
        }
    }
    roots_.resize(kept);
    TouchHooks(sweptHooks_);
    sweptHooks_ = 0;
    ++structureVersion_;
}

Scene::DeferRootSweep::DeferRootSweep(Scene& scene) : scene_(scene) {
    ++scene_.sweepDepth_;
}

Scene::DeferRootSweep::~DeferRootSweep() {
    // Also on the way out of an exception: the roots killed so far must not stay in the list.
    Finish();
}

void Scene::DeferRootSweep::Finish() {
    if (done_) {
        return;
    }
    done_ = true;
    if (--scene_.sweepDepth_ == 0) {
        scene_.SweepDeadRoots();
    }
}

void Scene::KillComponent(Component* component) {
    if (component->awoken_) {
        Teardown(component, &Component::OnDestroy, "OnDestroy");
    }
    if (!component->IsAlive()) {
        return;
    }
    if (component->attached_) {
        Teardown(component, &Component::OnDetach, "OnDetach");
    }
    component->UnwatchTransform();
    component->MarkDead();
    auto& list = component->gameObject()->components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == component) {
            componentGraveyard_.push_back(std::move(*it));
            list.erase(it);
            break;
        }
    }
    ++structureVersion_;
    TouchHooks(component->GetType().hooks);
}

void Scene::CollectGarbage() {
    // Nothing may keep pointing at memory about to be freed.
    auto dead = [](const Object* o) { return !o->IsAlive(); };
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), dead),
                        pendingStart_.end());
    pendingDestroy_.erase(std::remove_if(pendingDestroy_.begin(), pendingDestroy_.end(), dead),
                          pendingDestroy_.end());
    built_.erase(std::remove_if(built_.begin(), built_.end(), dead), built_.end());
    // Destructors of dead objects may not touch the scene, so move the lists out first.
    std::vector<std::unique_ptr<GameObject>> objects;
    objects.swap(graveyard_);
    std::vector<std::unique_ptr<Component>> components;
    components.swap(componentGraveyard_);
    objects.clear();
    components.clear();
    // The lists keep their capacity: a large allocation every frame costs more than the frees.
    if (graveyard_.empty()) {
        graveyard_.swap(objects);
    }
    if (componentGraveyard_.empty()) {
        componentGraveyard_.swap(components);
    }
}

void Scene::Clear(bool includePersistent) {
    std::vector<GameObject*> doomed;
    for (const auto& root : roots_) {
        if (includePersistent || !root->persistent_) {
            doomed.push_back(root.get());
        }
    }
    // Erasing each killed root from the front of the list made unloading quadratic in the number of roots.
    DeferRootSweep defer(*this);
    for (GameObject* go : doomed) {
        if (go->IsAlive()) {
            KillTree(go);
        }
    }
    defer.Finish();
}

GameObject* Scene::Find(std::string_view pathOrName) const {
    if (!pathOrName.empty() && pathOrName.front() == '/') {
        std::string_view rest = pathOrName.substr(1);
        const std::size_t slash = rest.find('/');
        const std::string_view rootName = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        for (const auto& root : roots_) {
            if (root->IsAlive() && root->Name() == rootName) {
                if (GameObject* found = root->FindChild(rest)) {
                    return found;
                }
            }
        }
        return nullptr;
    }
    GameObject* found = nullptr;
    const_cast<Scene*>(this)->Walk([&](GameObject* go) {
        if (found != nullptr || !go->ActiveSelf()) {
            return false;
        }
        if (go->Name() == pathOrName) {
            found = go;
        }
        return found == nullptr;
    });
    return found;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    const_cast<Scene*>(this)->Walk([&](GameObject* go) {
        if (found != nullptr || !go->ActiveSelf()) {
            return false;
        }
        if (go->Tag() == tag) {
            found = go;
        }
        return found == nullptr;
    });
    return found;
}

}  // namespace engine
