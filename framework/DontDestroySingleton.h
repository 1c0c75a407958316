#pragma once
// A singleton that survives scene loads. Unlike Singleton the first instance wins: a later one destroys its
// own object at creation. The survivor is moved to the top of the hierarchy and kept across loads.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "framework/Singleton.h"

namespace Vantor {

template <class T>
class DontDestroySingleton : public Singleton<T> {
  public:
    void Awake() override {
        T* existing = Singleton<T>::Instance();
        if (existing != nullptr && existing != this) {
            this->GetScene()->DestroyImmediate(this->gameObject());
            return;
        }
        Singleton<T>::SetInstance(static_cast<T*>(this));
        this->transform()->SetParent(nullptr, true);
        this->gameObject()->DontDestroyOnLoad();
    }

  protected:
    DontDestroySingleton() = default;
};

}  // namespace Vantor
