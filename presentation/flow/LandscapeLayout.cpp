/*
 * Switches one element between two stored placements. Awake, each Update and outside callers go
 * through Apply, which saves the loaded layout once, decides which placement fits now and calls
 * Place only when that answer has changed. Place writes the anchors and size to the rect, while on
 * a GameWindow the position also goes through the panel's own shown and hidden places.
 */
#include "presentation/flow/LandscapeLayout.h"

#include "economy/GameWindow.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/Screen.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"

ENGINE_REGISTER(LandscapeLayout)

namespace {

// A square screen counts as upright.
bool ScreenIsLandscape() {
    return engine::Screen::Width() > engine::Screen::Height();
}

}  // namespace

void LandscapeLayout::Describe(engine::Fields& f) {
    Component::Describe(f);
    f.Field("landscapeAnchorMin", landscapeAnchorMin);
    f.Field("landscapeAnchorMax", landscapeAnchorMax);
    f.Field("landscapePivot", landscapePivot);
    f.Field("landscapePosition", landscapePosition);
    f.Field("landscapeSize", landscapeSize);
    f.Field("landscapeHidePosition", landscapeHidePosition);
    f.Field("whileShown", whileShown);
}

void LandscapeLayout::Awake() {
    Apply();
}

void LandscapeLayout::Update() {
    Apply();
}

void LandscapeLayout::Apply() {
    engine::RectTransform* rect = gameObject()->GetComponent<engine::RectTransform>();
    if (rect == nullptr) {
        return;
    }
    const GameWindow* window = gameObject()->GetComponent<GameWindow>();
    // Must come before the first Place, which overwrites the same fields; captured_ then keeps
    // landscape values from being saved as the upright ones.
    if (!captured_) {
        upright_ = Placement{rect->anchorMin,          rect->anchorMax,   rect->pivot,
                             rect->AnchoredPosition(), rect->SizeDelta(), engine::Vec3(0.0f)};
        if (window != nullptr) {
            upright_.hidePosition = window->hidePosition;
            // Past its start-up the panel rests away from its shown place: that place is the upright one.
            if (window->rect != nullptr) {
                upright_.position = engine::Vec2(window->showPosition.x, window->showPosition.y);
            }
        }
        captured_ = true;
    }
    const bool landscape = ScreenIsLandscape() && (whileShown == nullptr || whileShown->show);
    // landscape_ starts false, so an element first seen on an upright screen stays as loaded.
    // Without a change nothing is written, which leaves a panel's slide undisturbed.
    if (landscape == landscape_) {
        return;
    }
    landscape_ = landscape;
    Place(*rect, landscape ? Placement{landscapeAnchorMin, landscapeAnchorMax, landscapePivot,
                                       landscapePosition, landscapeSize, landscapeHidePosition}
                           : upright_);
}

void LandscapeLayout::Place(engine::RectTransform& rect, const Placement& placement) {
    rect.SetAnchors(placement.anchorMin, placement.anchorMax, placement.pivot);
    rect.SetSizeDelta(placement.size);
    GameWindow* window = gameObject()->GetComponent<GameWindow>();
    if (window == nullptr) {
        rect.SetAnchoredPosition(placement.position);
        return;
    }
    window->hidePosition = placement.hidePosition;
    if (window->rect == nullptr) {
        // Not started yet: it takes its shown place from the anchored position when it starts.
        rect.SetAnchoredPosition(placement.position);
        return;
    }
    window->showPosition = engine::Vec3(placement.position.x, placement.position.y, 0.0f);
    // A slide still running would go on writing positions meant for the old layout, so it ends
    // before the rest position is set.
    engine::TweenManager::Instance().KillTweensOf(rect.transform());
    const engine::Vec3 rest = window->show ? window->showPosition : window->hidePosition;
    rect.SetAnchoredPosition(engine::Vec2(rest.x, rest.y));
}
