#pragma once
// The navigation camera of a running level. One finger (or the mouse) drags the view: the camera target moves
// so the point grabbed at the press stays under the finger, kept inside the pan rectangle levelBounds (half
// extents about the world origin: x bounds the target's x, y its z). Two fingers pinch and the mouse wheel
// zoom: the lens's orthographic size, kept inside [zoomOutMin, zoomOutMax].
//
// Nothing moves before the level runs (gameStart), while something is dragged (activeNavigate off) or during
// an attack drag (fightDragAndDrop). The tutorial unlocks the gestures: panning from navigationMove, zooming
// from naviationZoomIn; once zooming is open every frame with the gate open pulls the size into range. The
// three navigation steps are completed here, by dispatching TutorSignal: a pan taking the target more than
// kPanStepDistance from where it stood at start-up, a size below kZoomInStepSize at naviationZoomIn, above
// kZoomOutStepSize at naviationZoomOut.
//
// Smoothness on touch screens: a press on one of the player's own cells while attacks are open is the start
// of an attack drag, never a pan (the attack takes the pointer a frame later; the view must not slide in
// between); and when a second finger lifts and the first goes on dragging, the drag grabs the point under the
// finger anew instead of jumping back to where the pinch began.
#include <optional>

#include "engine/camera_rig/VirtualCamera.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/gfx/Screen.h"
#include "framework/GameSystem.h"
#include "model/GameSignals.h"
#include "presentation/flow/LevelFraming.h"

class LevelNavigationSystem final : public Vantor::GameSystem {
    ENGINE_OBJECT(LevelNavigationSystem, Vantor::GameSystem)

  public:
    // Screen pixels of pinch spread per unit of zoom, and wheel axis per unit.
    static constexpr float kPinchFactor = 0.02f;
    static constexpr float kWheelFactor = 20.0f;
    static constexpr float kPanStepDistance = 35.0f;
    // World units beyond kPanStepDistance the pan rectangle leaves in every direction while the pan lesson
    // is ahead.
    static constexpr float kPanLessonSlack = 5.0f;
    static constexpr float kZoomInStepSize = 25.0f;
    static constexpr float kZoomOutStepSize = 35.0f;

    engine::Transform* cameraTaget = nullptr;
    engine::VirtualCamera* vCam = nullptr;
    // Orthographic sizes: the closest and the widest view.
    float zoomOutMin = 20.0f;
    float zoomOutMax = 60.0f;
    engine::Vec2 levelBounds{32.0f, 42.0f};
    // The target's world position at start-up, and the world point under the pointer at the current press.
    engine::Vec3 startCameraTargetPos{0.0f};
    engine::Vec3 startPos{0.0f};

    // When set (and fitting), the pan rectangle grows to reach the whole board where levelBounds does not,
    // and zooming out reaches the size that shows all of it. When the window is resized or turned both are
    // fitted anew for the new shape and the view is kept inside them; a view the player has not moved, or
    // cannot move yet, goes to the new play view.
    LevelFraming* framing = nullptr;

    TutorSignal* tutorSignal = nullptr;

    void OnInit() override;
    void OnUpdate() override;

    // Zooms in by `increment` (out when negative) once zooming is unlocked, and checks the zoom steps.
    void Zoom(float increment);

    void Describe(engine::Fields& f) override;

  private:
    // The pan rectangle and the widest zoom for the current screen, from the scene's values and the framing.
    void FitLimits();
    // After a change of the screen's shape: the new limits, and the view kept inside them.
    void RefitToScreen();
    void Pinch();
    void Pan();
    // The point of the target's ground plane under a screen position, through the main camera.
    engine::Vec3 WorldUnderPointer(engine::Vec2 screen) const;
    // Whether a press at `screen` lands on a cell whose units the player can send now.
    bool PressStartsAnAttack(engine::Vec2 screen) const;

    // The current press grabbed a point (a press on an own cell does not, nor one made while panning was
    // locked or the gate closed).
    bool grabbing_ = false;
    // The previous frame dragged the view: false after a pinch frame, so the next pan frame grabs anew.
    bool pannedLastFrame_ = false;
    engine::Vec2 lastPointer_{0.0f};
    // The scene's limits, which the framing only widens.
    engine::Vec2 sceneBounds_{0.0f};
    float sceneZoomOutMax_ = 0.0f;
    // The screen the limits were fitted for, and the play view fitted for it.
    engine::ScreenSize fitted_;
    std::optional<LevelView> playView_;
};
