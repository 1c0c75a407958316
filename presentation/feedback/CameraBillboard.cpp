/*
 * Rebuilds the object's rotation and position from scratch on each late update, out of the
 * camera's rotation and the local position saved in Start. Nothing is carried from one frame to
 * the next, so neither the turn nor the offset can build up.
 */
#include "presentation/feedback/CameraBillboard.h"

#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Camera.h"

ENGINE_REGISTER(CameraBillboard)

void CameraBillboard::Describe(engine::Fields& f) {
    Component::Describe(f);
    f.Field("BillboardX", BillboardX);
    f.Field("BillboardY", BillboardY);
    f.Field("BillboardZ", BillboardZ);
    f.Field("OffsetToCamera", OffsetToCamera);
    f.Field("localStartPosition", localStartPosition, engine::kRuntime);
    f.Field("mainCam", mainCam, engine::kRuntime);
}

void CameraBillboard::Start() {
    engine::Camera* camera = GetScene() != nullptr ? engine::Camera::Main(*GetScene()) : nullptr;
    mainCam = camera != nullptr ? camera->transform() : nullptr;
    camera_ = mainCam;
    localStartPosition = transform()->LocalPosition();
}

void CameraBillboard::LateUpdate() {
    engine::Transform* cam = camera_.Get();
    if (cam == nullptr) {
        return;
    }
    engine::Transform& self = *transform();
    self.SetRotation(cam->Rotation());
    if (!(BillboardX && BillboardY && BillboardZ)) {
        engine::Vec3 euler = self.EulerAngles();
        if (!BillboardX) {
            euler.x = 0.0f;
        }
        if (!BillboardY) {
            euler.y = 0.0f;
        }
        if (!BillboardZ) {
            euler.z = 0.0f;
        }
        self.SetEulerAngles(euler);
    }
    // The rotation has to be final here, because Forward is read from it. Going back to the start
    // first keeps the offset constant: at -2 the object would otherwise creep 2 units further each
    // frame.
    self.SetLocalPosition(localStartPosition);
    self.SetPosition(self.Position() + self.Forward() * OffsetToCamera);
}
