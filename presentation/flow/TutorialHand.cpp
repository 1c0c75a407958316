/*
 * Runs the hand gesture as a chain of tweens on the object's transform. StartAnimation fixes both
 * screen points in members and enters MoveToEndPoint, whose last tween calls MoveToStartPoint,
 * whose last tween calls MoveToEndPoint again. No round is counted, so the loop runs until
 * StopAnimation kills the tweens or the component is gone.
 */
#include "presentation/flow/TutorialHand.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/Camera.h"
#include "engine/tween/TweenManager.h"

ENGINE_REGISTER(TutorialHand)
ENGINE_REGISTER(InstallHexTutorialHand)
ENGINE_REGISTER(AttackHexTutorHand)

void TutorialHand::Describe(engine::Fields& f) {
    Component::Describe(f);
    f.Field("startPointPosition", startPointPosition);
    f.Field("endPointPosition", endPointPosition);
}

void TutorialHand::Awake() {
    rect = gameObject()->GetComponent<engine::RectTransform>();
}

void TutorialHand::StartAnimation(engine::Transform* startPoint, engine::Transform* endPoint) {
    // Clears the old chain first, or two chains would drive one transform. It also hides the hand,
    // so a call with a missing point leaves it hidden.
    StopAnimation();
    if (startPoint == nullptr || endPoint == nullptr) {
        return;
    }
    gameObject()->SetActive(true);
    startPointPosition = StartOnScreen(*startPoint) + kPointerOffset;
    endPointPosition = Project(endPoint->Position()) + kPointerOffset;
    transform()->SetPosition(startPointPosition);
    MoveToEndPoint();
}

void TutorialHand::StopAnimation() {
    engine::TweenManager::Instance().KillTweensOf(transform());
    // A gesture killed mid-press leaves the scale between 1 and kPressScale, so the next start
    // needs it restored.
    transform()->SetLocalScale(engine::Vec3(1.0f));
    gameObject()->SetActive(false);
}

void TutorialHand::MoveToEndPoint() {
    // The component may be destroyed before a tween completes; the callbacks then get null and the
    // chain ends there.
    const engine::WeakRef<TutorialHand> self(this);
    auto& tweens = engine::TweenManager::Instance();
    tweens.Scale(transform(), kPressScale, kPressSeconds).OnComplete([self] {
        if (TutorialHand* hand = self.Get()) {
            engine::TweenManager::Instance()
                .Move(hand->transform(), hand->endPointPosition, kDragSeconds)
                .OnComplete([self] {
                    if (TutorialHand* h = self.Get()) {
                        h->MoveToStartPoint();
                    }
                });
        }
    });
}

void TutorialHand::MoveToStartPoint() {
    const engine::WeakRef<TutorialHand> self(this);
    auto& tweens = engine::TweenManager::Instance();
    tweens.Scale(transform(), 1.0f, kReleaseSeconds).OnComplete([self] {
        if (TutorialHand* hand = self.Get()) {
            engine::TweenManager::Instance()
                .Move(hand->transform(), hand->startPointPosition, kReturnSeconds)
                .OnComplete([self] {
                    if (TutorialHand* h = self.Get()) {
                        h->MoveToEndPoint();
                    }
                });
        }
    });
}

engine::Vec3 TutorialHand::Project(engine::Vec3 world) {
    const engine::Camera* camera = engine::Camera::Main();
    // Without a main camera the point falls back to the screen origin.
    return camera != nullptr ? camera->WorldToScreenPoint(world) : engine::Vec3(0.0f);
}

engine::Vec3 InstallHexTutorialHand::StartOnScreen(engine::Transform& startPoint) const {
    return startPoint.Position();
}

engine::Vec3 AttackHexTutorHand::StartOnScreen(engine::Transform& startPoint) const {
    return Project(startPoint.Position());
}
