#pragma once
// Shows and hides one panel (`screen`) with a few companion objects: opening hides elementsToHideOnOpen and
// shows the panel; closing shows elementsToShowOnHide and hides the panel. A screen may open by itself when
// one of statesToOpenWith is entered; every screen closes whenever a state is left (UIManager wires both).
//
// At creation the panel is taken from the first child when getScreenFromChild is on; an object without a
// child is reported as an error and the screen then has no panel (opening and closing only move the
// companion objects). Derived screens that override Awake call UIScreen::Awake first.
#include <set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "framework/GameStateID.h"
#include "framework/IUIScreen.h"

namespace Vantor {

class UIScreen : public engine::Component, public IUIScreen {
    ENGINE_OBJECT(UIScreen, engine::Component)

  public:
    bool shouldOpenWithState = false;
    bool getScreenFromChild = true;
    // Weak, like the lists below: a screen may name objects anywhere in the scene, which others may destroy.
    engine::WeakRef<engine::GameObject> screen;
    std::vector<GameStateID> statesToOpenWith;
    // Authoring switches for the designer's view; Open and Close always apply both lists.
    bool hideElementsOnOpen = false;
    bool showElementsOnHide = false;
    std::vector<engine::WeakRef<engine::GameObject>> elementsToHideOnOpen;
    std::vector<engine::WeakRef<engine::GameObject>> elementsToShowOnHide;

    void Open() override;
    void Close() override;
    // Called once by the manager when a screen of a derived class is registered; a derived screen subscribes
    // to what it needs here.
    virtual void Subscribe() {}

    // Framework: opens when shouldOpenWithState is on and `id` is one of statesToOpenWith; never closes.
    void TryOpenWithState(GameStateID id);

    const std::set<GameStateID>& statesMap() const { return statesMap_; }

    void Awake() override;
    void Describe(engine::Fields& f) override;

  private:
    std::set<GameStateID> statesMap_;
};

}  // namespace Vantor
