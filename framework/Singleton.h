#pragma once
// A scene component of which only one may live. When one is created (its Awake), every other active T of the
// scene that was created before it is destroyed with its whole object (WarnAboutDuplicate is called first):
// the one created last wins, also among the objects of one scene file, which are created in hierarchy order.
// Instance is empty before the first T and after the application quits, and also once the instance is
// destroyed, so it never points at a dead component.
//
// T is the concrete class: `class Bootstrap : public Singleton<Bootstrap>`. A class that overrides Awake,
// OnDestroy or OnApplicationQuit calls the Singleton version first.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace Vantor {

template <class T>
class Singleton : public engine::Component {
  public:
    static T* Instance() { return instance_.Get(); }

    void Awake() override {
        engine::Scene* scene = GetScene();
        for (T* other : scene->FindObjectsOfType<T>()) {
            if (other != this && other->HasAwoken()) {
                WarnAboutDuplicate(other->gameObject());
                scene->DestroyImmediate(other->gameObject());
            }
        }
        instance_ = static_cast<T*>(this);
    }

    void OnDestroy() override {
        if (instance_ == static_cast<T*>(this)) {
            instance_ = engine::WeakRef<T>();
        }
    }

    void OnApplicationQuit() override { instance_ = engine::WeakRef<T>(); }

  protected:
    Singleton() = default;

    // Called for every duplicate before its object is destroyed.
    virtual void WarnAboutDuplicate(engine::GameObject* /*duplicate*/) {}

    static void SetInstance(T* instance) { instance_ = instance; }

  private:
    // Weak: the instance is static and outlives scene loads, its component does not.
    inline static engine::WeakRef<T> instance_;
};

}  // namespace Vantor
