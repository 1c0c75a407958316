/*
 * Slides a panel between two anchored positions with a tween. ShowWindow and HideWindow flip the
 * show flag at the start of the move, so the flag gives the state being headed for, and both leave
 * the motion to SlideTo, which replaces a running slide with a new one.
 */
#include "economy/GameWindow.h"

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

ENGINE_REGISTER(GameWindow)

void GameWindow::Describe(engine::Fields& f) {
    Component::Describe(f);
    f.Field("rect", rect);
    f.Field("showPosition", showPosition);
    f.Field("hidePosition", hidePosition);
    f.Field("showAndHideTime", showAndHideTime);
    f.Field("show", show, engine::kRuntime);
}

void GameWindow::ShowWindow() {
    if (show) {
        return;
    }
    show = true;
    SlideTo(showPosition, true);
}

void GameWindow::HideWindow() {
    if (!show) {
        return;
    }
    show = false;
    SlideTo(hidePosition, false);
}

void GameWindow::SlideTo(engine::Vec3 position, bool punchAtTheEnd) {
    if (rect == nullptr) {
        return;
    }
    engine::Transform* moved = rect->transform();
    engine::TweenManager& tweens = engine::TweenManager::Instance();
    tweens.KillTweensOf(moved);
    // Getter and setter go through a weak reference, as the tween can outlast the panel.
    const engine::WeakRef<engine::RectTransform> target(rect);
    engine::Tween slide = tweens.To<engine::Vec2>(
        [target] {
            engine::RectTransform* r = target.Get();
            return r != nullptr ? r->AnchoredPosition() : engine::Vec2(0.0f);
        },
        [target](engine::Vec2 value) {
            if (engine::RectTransform* r = target.Get()) {
                r->SetAnchoredPosition(value);
            }
        },
        engine::Vec2(position.x, position.y), showAndHideTime);
    // The tween works through lambdas, so it has to be tied to the transform here for KillTweensOf
    // to find it on the next call.
    slide.SetTarget(moved);
    if (punchAtTheEnd) {
        const engine::WeakRef<engine::Transform> movedRef(moved);
        slide.OnComplete([movedRef] {
            if (engine::Transform* t = movedRef.Get()) {
                engine::TweenManager::Instance().PunchPosition(t, engine::Vec3(0.0f, kPunch, 0.0f),
                                                               kPunchSeconds, 10, 1.0f);
            }
        });
    }
}
