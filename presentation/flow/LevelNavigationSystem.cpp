#include "presentation/flow/LevelNavigationSystem.h"

#include <algorithm>
#include <cmath>

#include "board/HexComponent.h"
#include "engine/core/Fields.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/signals/Signals.h"
#include "presentation/flow/TutorialSystem.h"

VANTOR_REGISTER_SYSTEM(LevelNavigationSystem)

void LevelNavigationSystem::Describe(engine::Fields& f) {
    GameSystem::Describe(f);
    f.Field("cameraTaget", cameraTaget);
    f.Field("vCam", vCam);
    f.Field("zoomOutMin", zoomOutMin);
    f.Field("zoomOutMax", zoomOutMax);
    f.Field("levelBounds", levelBounds);
    f.Field("startCameraTargetPos", startCameraTargetPos);
    f.Field("startPos", startPos);
    f.Field("framing", framing);
}

void LevelNavigationSystem::OnInit() {
    tutorSignal = &engine::Signals::Get<TutorSignal>();
    sceneBounds_ = levelBounds;
    sceneZoomOutMax_ = zoomOutMax;
    if (cameraTaget != nullptr) {
        startCameraTargetPos = cameraTaget->Position();
    }
    FitLimits();
}

void LevelNavigationSystem::FitLimits() {
    fitted_ = engine::Screen::Size();
    if (cameraTaget == nullptr) {
        return;
    }
    levelBounds = sceneBounds_;
    zoomOutMax = sceneZoomOutMax_;
    playView_.reset();
    if (framing != nullptr) {
        if (const std::optional<LevelFrame> frame =
                framing->Fit(game->hexs, startCameraTargetPos.y, TutorialSystem::ShowsHints(*player))) {
            // The scene's rectangle stays the least: a small board keeps room for the tutorial's pan.
            levelBounds = glm::max(levelBounds, frame->panBounds);
            zoomOutMax = std::max(zoomOutMax, frame->widestSize);
            playView_ = frame->play;
        }
    }
    if (player->tutorState <= ETutorState::navigationMove) {
        // While the pan lesson is ahead, every direction leaves room to pass it, so a player who happens
        // to drag towards the near edge of the rectangle is not stopped short of the goal.
        const float room = kPanStepDistance + kPanLessonSlack;
        levelBounds.x = std::max(levelBounds.x, std::abs(startCameraTargetPos.x) + room);
        levelBounds.y = std::max(levelBounds.y, std::abs(startCameraTargetPos.z) + room);
    }
}

void LevelNavigationSystem::RefitToScreen() {
    const std::optional<LevelView> before = playView_;
    FitLimits();
    // Before the level runs the start screen places the camera; the limits are all that changes here.
    if (!game->gameStart || cameraTaget == nullptr) {
        return;
    }
    engine::Vec3 target = cameraTaget->Position();
    float size = vCam != nullptr ? vCam->OrthographicSize() : 0.0f;
    if (playView_) {
        // A view still where the start screen or the tutorial put it was chosen for the old shape, not by
        // the player: it becomes the new shape's play view. So does what the player cannot move yet.
        const bool untouched =
            before && glm::distance(target, before->target) < 1e-3f && std::abs(size - before->size) < 1e-3f;
        if (untouched || player->tutorState < ETutorState::navigationMove) {
            target = playView_->target;
        }
        if (untouched || player->tutorState < ETutorState::naviationZoomIn) {
            size = playView_->size;
        }
    }
    target.x = std::clamp(target.x, -levelBounds.x, levelBounds.x);
    target.z = std::clamp(target.z, -levelBounds.y, levelBounds.y);
    cameraTaget->SetPosition(target);
    if (vCam != nullptr) {
        if (player->tutorState >= ETutorState::naviationZoomIn) {
            size = std::clamp(size, zoomOutMin, zoomOutMax);
        }
        vCam->SetOrthographicSize(size);
    }
}

void LevelNavigationSystem::OnUpdate() {
    if (engine::Screen::Size() != fitted_) {
        RefitToScreen();
    }
    if (!game->gameStart || !game->activeNavigate || game->fightDragAndDrop) {
        grabbing_ = false;
        pannedLastFrame_ = false;
        lastPointer_ = engine::Input::MousePosition();
        return;
    }
    if (engine::Input::TouchCount() == 2) {
        Pinch();
        pannedLastFrame_ = false;
    } else if (player->tutorState >= ETutorState::navigationMove) {
        Pan();
    }
    Zoom(engine::Input::GetAxis(engine::kScrollWheelAxis) * kWheelFactor);
    lastPointer_ = engine::Input::MousePosition();
}

void LevelNavigationSystem::Pinch() {
    const engine::Touch t0 = engine::Input::GetTouch(0);
    const engine::Touch t1 = engine::Input::GetTouch(1);
    const float spread = glm::distance(t0.position, t1.position);
    const float before = glm::distance(t0.position - t0.deltaPosition, t1.position - t1.deltaPosition);
    Zoom((spread - before) * kPinchFactor);
}

void LevelNavigationSystem::Pan() {
    const engine::Vec2 pointer = engine::Input::MousePosition();
    if (engine::Input::GetMouseButtonDown(0)) {
        grabbing_ = !PressStartsAnAttack(pointer);
        if (grabbing_) {
            startPos = WorldUnderPointer(pointer);
        }
        pannedLastFrame_ = true;
    }
    if (!engine::Input::GetMouseButton(0) || !grabbing_ || cameraTaget == nullptr ||
        engine::Camera::Main() == nullptr) {
        pannedLastFrame_ = false;
        return;
    }
    if (!pannedLastFrame_) {
        // Back to one finger after a pinch: the zoom moved every point, so grab the one that was under the
        // finger last frame and go on from there.
        startPos = WorldUnderPointer(lastPointer_);
        pannedLastFrame_ = true;
    }
    const engine::Vec3 under = WorldUnderPointer(pointer);
    engine::Vec3 target = cameraTaget->Position() + (startPos - under);
    target.x = std::clamp(target.x, -levelBounds.x, levelBounds.x);
    target.z = std::clamp(target.z, -levelBounds.y, levelBounds.y);
    target.y = startCameraTargetPos.y;
    cameraTaget->SetPosition(target);
    if (player->tutorState == ETutorState::navigationMove &&
        glm::distance(target, startCameraTargetPos) > kPanStepDistance) {
        tutorSignal->Dispatch();
    }
}

void LevelNavigationSystem::Zoom(float increment) {
    if (player->tutorState < ETutorState::naviationZoomIn || vCam == nullptr) {
        return;
    }
    const float size = std::clamp(vCam->OrthographicSize() - increment, zoomOutMin, zoomOutMax);
    vCam->SetOrthographicSize(size);
    if (player->tutorState == ETutorState::naviationZoomIn && size < kZoomInStepSize) {
        tutorSignal->Dispatch();
    }
    if (player->tutorState == ETutorState::naviationZoomOut && size > kZoomOutStepSize) {
        tutorSignal->Dispatch();
    }
}

engine::Vec3 LevelNavigationSystem::WorldUnderPointer(engine::Vec2 screen) const {
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) {
        return engine::Vec3(0.0f);
    }
    // On the ground plane the target moves in, so a point of the board stays under the finger even though
    // the camera looks down at a slant (a point on the camera's own plane would slide when the drag's height
    // is dropped).
    const engine::Ray ray = camera->ScreenPointToRay(screen);
    const float height = startCameraTargetPos.y;
    if (std::abs(ray.direction.y) < 1e-6f) {
        return camera->ScreenToWorldPoint(engine::Vec3(screen, 0.0f));
    }
    return ray.GetPoint((height - ray.origin.y) / ray.direction.y);
}

bool LevelNavigationSystem::PressStartsAnAttack(engine::Vec2 screen) const {
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr || player->tutorState < ETutorState::attack || game->winFail) {
        return false;
    }
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(screen), hit) || hit.collider == nullptr) {
        return false;
    }
    const HexComponent* hex = hit.collider->gameObject()->GetComponentInParent<HexComponent>();
    return hex != nullptr && hex->hexType == EHexType::player;
}
