#pragma once
// A behaviour attached to a GameObject. The frame loop calls the lifecycle hooks a class overrides:
//   Awake        once, when the component is created in an active hierarchy (or its object first becomes
//   active) Start        once, before the first Update the component gets Update / LateUpdate / FixedUpdate
//   every frame / after all updates / every fixed step OnDestroy    when the component or its object is
//   destroyed (only if Awake ran) OnApplicationQuit   when the program ends OnMouseDown / OnMouseEnter
//   pointer events on a collider of the same object
// Hooks are public so the registration can record which ones a class overrides; game code never calls them.
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Scene;

class Component : public Object, public ComponentTag {
    ENGINE_OBJECT(Component, Object)

  public:
    Component() = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    Scene* GetScene() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    void Describe(Fields& fields) override;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnMouseDown() {}
    virtual void OnMouseEnter() {}

    // A field value the content loader refuses although it has the right kind: a limit against runaway
    // content.
    struct FieldProblem {
        std::string field;
        std::string why;
    };
    // Asked by the content loader once it has read the component's fields from a file.
    virtual std::optional<FieldProblem> CheckLoadedFields() const { return std::nullopt; }

    // Engine-internal: right after the component joins a scene, before any Awake of the same build (colliders
    // register with the physics world here, so a copy can query its neighbours from Awake).
    virtual void OnAttach() {}
    // Engine-internal: when the component leaves the scene, after OnDestroy.
    virtual void OnDetach() {}
    // Engine-internal: called when the world transform of the object changed, for components that asked for
    // it with WatchTransform().
    virtual void OnTransformChanged() {}

    bool HasAwoken() const { return awoken_; }
    // Past its Start; from Awake on for a class with neither Start nor a per-frame hook (nothing waits).
    bool HasStarted() const { return started_; }

    template <class T>
    static constexpr std::uint32_t HooksOf();

  protected:
    // Ask for OnTransformChanged calls.
    void WatchTransform();
    void UnwatchTransform();

  private:
    friend class GameObject;
    friend class Scene;
    friend class FrameLoop;
    GameObject* gameObject_ = nullptr;
    // The hooks of its class, noted when it joins a scene (every hook until then), so a teardown asks no
    // virtual call per component.
    std::uint32_t classHooks_ = ~0u;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool attached_ = false;
    bool startQueued_ = false;
};

template <class T>
constexpr std::uint32_t Component::HooksOf() {
    std::uint32_t hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::Awake), decltype(&Component::Awake)>)
        hooks |= kHookAwake;
    if constexpr (!std::is_same_v<decltype(&T::Start), decltype(&Component::Start)>)
        hooks |= kHookStart;
    if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>)
        hooks |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>)
        hooks |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>)
        hooks |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnDestroy), decltype(&Component::OnDestroy)>)
        hooks |= kHookOnDestroy;
    if constexpr (!std::is_same_v<decltype(&T::OnApplicationQuit), decltype(&Component::OnApplicationQuit)>)
        hooks |= kHookOnApplicationQuit;
    if constexpr (!std::is_same_v<decltype(&T::OnMouseDown), decltype(&Component::OnMouseDown)>)
        hooks |= kHookOnMouseDown;
    if constexpr (!std::is_same_v<decltype(&T::OnMouseEnter), decltype(&Component::OnMouseEnter)>)
        hooks |= kHookOnMouseEnter;
    if constexpr (!std::is_same_v<decltype(&T::OnAttach), decltype(&Component::OnAttach)>)
        hooks |= kHookOnAttach;
    if constexpr (!std::is_same_v<decltype(&T::OnDetach), decltype(&Component::OnDetach)>)
        hooks |= kHookOnDetach;
    if constexpr (requires { T::kReadByUiLayout; })
        hooks |= kHookUiLayout;
    return hooks;
}

}  // namespace engine
