#pragma once
// An animated hand on the screen-space UI that shows a gesture: it presses at its start point (shrinks to
// kPressScale over 0.2 s), drags to its end point (1 s), lets go (back to full size, 0.1 s) and returns
// (0.3 s), over and over until it is stopped or destroyed. Each stage starts when the previous one ends.
// Both points are screen positions found once, when the gesture starts, each moved by kPointerOffset so
// the hand's fingertip (drawn kPointerOffset up-left of the hand's origin) sits on the point itself.
//
// The two kinds differ only in where the start point comes from: the placing hand starts on a UI element
// (its world position is already on the screen), the attack hand on a cell of the board (projected through
// the main camera).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

class TutorialHand : public engine::Component {
    ENGINE_OBJECT(TutorialHand, engine::Component)

  public:
    static constexpr float kPressScale = 0.8f;
    static constexpr float kPressSeconds = 0.2f;
    static constexpr float kDragSeconds = 1.0f;
    static constexpr float kReleaseSeconds = 0.1f;
    static constexpr float kReturnSeconds = 0.3f;
    static inline const engine::Vec3 kPointerOffset{50.0f, -50.0f, 0.0f};

    // The hand's own rect transform, taken when the component is created.
    engine::RectTransform* rect = nullptr;
    engine::Vec3 startPointPosition{0.0f};
    engine::Vec3 endPointPosition{0.0f};

    void Awake() override;

    // Shows the hand and starts the gesture from `startPoint` to `endPoint` (either may be missing: then
    // nothing starts). A gesture already playing is stopped first.
    void StartAnimation(engine::Transform* startPoint, engine::Transform* endPoint);
    // Hides the hand and stops its gesture.
    void StopAnimation();
    // The two halves of the loop.
    void MoveToEndPoint();
    void MoveToStartPoint();

    void Describe(engine::Fields& f) override;

  protected:
    // Where the gesture starts on the screen, before the offset.
    virtual engine::Vec3 StartOnScreen(engine::Transform& startPoint) const = 0;
    // A world position on the screen through the main camera.
    static engine::Vec3 Project(engine::Vec3 world);
};

// The hand of the placing step: from the buy-cell button to the slot where the first cell goes.
class InstallHexTutorialHand final : public TutorialHand {
    ENGINE_OBJECT(InstallHexTutorialHand, TutorialHand)

  protected:
    engine::Vec3 StartOnScreen(engine::Transform& startPoint) const override;
};

// The hand of the attack step: from the player's cell to the enemy cell.
class AttackHexTutorHand final : public TutorialHand {
    ENGINE_OBJECT(AttackHexTutorHand, TutorialHand)

  protected:
    engine::Vec3 StartOnScreen(engine::Transform& startPoint) const override;
};
