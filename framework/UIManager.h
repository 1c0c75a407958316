#pragma once
// Finds the UI screens when the scene starts (before the bootstrap's start-up: ordinary execution order),
// keeps a class-wide registry of them, offers every screen of a class derived from UIScreen for injection,
// closes every screen whenever a state is left and opens the screens that list a state when it is entered.
// The registry belongs to the manager of the scene that runs; it is emptied when that manager goes.
//
// ConfigurationError for two active screens of one derived class (nothing else of the start-up runs), or for
// a scene without a Bootstrap.
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"
#include "framework/GameStateID.h"
#include "framework/UIScreen.h"

namespace Vantor {

class UIManager : public engine::Component {
    ENGINE_OBJECT(UIManager, engine::Component)

  public:
    // Every active screen found at start-up, in scene order.
    static std::vector<UIScreen*> uiScreens();
    // The screens of derived classes, keyed by concrete class, in scene order.
    static std::vector<std::pair<const engine::TypeInfo*, UIScreen*>> uiScreensByType();

    // Open / close the screen registered under exactly that class; nothing when there is none.
    static void OpenScreen(const engine::TypeInfo& type);
    static void CloseScreen(const engine::TypeInfo& type);
    template <class T>
    static void OpenScreen() {
        OpenScreen(T::StaticType());
    }
    template <class T>
    static void CloseScreen() {
        CloseScreen(T::StaticType());
    }
    // The screen registered under exactly class T; std::out_of_range when there is none.
    template <class T>
    static T* GetUIScreen() {
        return static_cast<T*>(GetUIScreen(T::StaticType()));
    }
    static UIScreen* GetUIScreen(const engine::TypeInfo& type);

    // Close on every screen, plain and derived alike, in order.
    static void CloseAllScreens();
    // Framework: TryOpenWithState on every screen, in order.
    static void TryOpenScreenWithState(GameStateID id);

    void Start() override;
    void OnDestroy() override;

  private:
    static UIScreen* Find(const engine::TypeInfo& type);
};

}  // namespace Vantor
