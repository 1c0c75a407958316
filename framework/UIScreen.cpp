/*
 * Switches a panel and its companion objects on and off. Awake settles which object is the panel
 * and builds the state lookup that TryOpenWithState uses, so it has to run before the manager's
 * events arrive. Closing does not undo an opening: an object hidden by Open returns on Close only
 * if it is listed in elementsToShowOnHide too.
 */
#include "framework/UIScreen.h"

#include "engine/core/LiveRefs.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"

namespace Vantor {

ENGINE_REGISTER(UIScreen)

void UIScreen::Describe(engine::Fields& f) {
    Component::Describe(f);
    f.Field("shouldOpenWithState", shouldOpenWithState);
    f.Field("getScreenFromChild", getScreenFromChild);
    f.Field("screen", screen);
    f.Field("statesToOpenWith", statesToOpenWith);
    f.Field("hideElementsOnOpen", hideElementsOnOpen);
    f.Field("showElementsOnHide", showElementsOnHide);
    f.Field("elementsToHideOnOpen", elementsToHideOnOpen);
    f.Field("elementsToShowOnHide", elementsToShowOnHide);
}

void UIScreen::Awake() {
    if (getScreenFromChild) {
        const auto& children = gameObject()->Children();
        if (children.empty()) {
            engine::Log::Error("UIScreen on '" + gameObject()->Path() +
                               "': getScreenFromChild is on but the object has no child to show");
            // Clears a panel set in the scene as well, so the two settings never mix.
            screen = engine::WeakRef<engine::GameObject>();
        } else {
            screen = children.front().get();
        }
    }
    // Copied once: later changes to statesToOpenWith have no effect on opening.
    statesMap_ = std::set<GameStateID>(statesToOpenWith.begin(), statesToOpenWith.end());
}

void UIScreen::Open() {
    for (engine::GameObject* element : engine::Live(elementsToHideOnOpen)) {
        element->SetActive(false);
    }
    if (engine::GameObject* panel = screen.Get()) {
        panel->SetActive(true);
    }
}

// The panel is switched last, so it ends up hidden even if it is also listed among the elements to
// show. Open keeps the same order for the opposite result.
void UIScreen::Close() {
    for (engine::GameObject* element : engine::Live(elementsToShowOnHide)) {
        element->SetActive(true);
    }
    if (engine::GameObject* panel = screen.Get()) {
        panel->SetActive(false);
    }
}

void UIScreen::TryOpenWithState(GameStateID id) {
    if (shouldOpenWithState && statesMap_.count(id) != 0) {
        Open();
    }
}

}  // namespace Vantor
