#pragma once
// A game system with one UI screen of class T (derived from UIScreen) in its `screen` field, filled by
// injection with the screen UIManager registered for T.
#include <type_traits>

#include "engine/core/Fields.h"
#include "framework/GameSystem.h"
#include "framework/UIScreen.h"

namespace Vantor {

template <class T>
class GameSystemWithScreen : public GameSystem {
    static_assert(std::is_base_of_v<UIScreen, T>, "GameSystemWithScreen<T>: T must derive from UIScreen");

  public:
    void Describe(engine::Fields& f) override {
        GameSystem::Describe(f);
        f.Field("screen", screen, engine::kRuntime);
    }

  protected:
    GameSystemWithScreen() = default;

    T* screen = nullptr;
};

}  // namespace Vantor
