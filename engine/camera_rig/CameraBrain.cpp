/*
 * Copies the live virtual camera's pose and lens to the real camera each frame, remembering which
 * one was live by its id.
 */
#include "engine/camera_rig/CameraBrain.h"

#include "engine/camera_rig/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Camera.h"
#include "engine/loop/Time.h"

namespace engine {

ENGINE_REGISTER_ORDER(CameraBrain, CameraBrain::kExecutionOrder)

void CameraBrain::LateUpdate() {
    UpdateCamera(Time::DeltaTime());
}

void CameraBrain::UpdateCamera(float deltaTime) {
    Camera* camera = GetComponent<Camera>();
    VirtualCamera* live = VirtualCamera::Live(*GetScene());
    if (camera == nullptr || live == nullptr) {
        // Forgetting the id makes the next live camera count as new, so it snaps into place.
        liveId_ = 0;
        return;
    }
    const bool cut = live->InstanceId() != liveId_;
    liveId_ = live->InstanceId();
    // Has to run before the copy, or the Camera would trail one frame behind.
    live->UpdatePose(deltaTime, cut);
    Transform* self = transform();
    const Transform* pose = live->transform();
    self->SetPosition(pose->Position());
    self->SetRotation(pose->Rotation());
    camera->orthographicSize = live->lens.orthographicSize;
    camera->fieldOfView = live->lens.fieldOfView;
}

VirtualCamera* CameraBrain::ActiveVirtualCamera() const {
    // Looking up the id avoids keeping a pointer that could dangle.
    return liveId_ == 0 ? nullptr : dynamic_cast<VirtualCamera*>(Object::FindById(liveId_));
}

}  // namespace engine
