#pragma once
// Keeps a world-space object (a label, a counter) turned towards the main camera. Every frame (late, after
// the game's updates) the object takes the camera's world rotation, keeps only the Euler angles whose flag is
// set (all three clear: no rotation), goes back to its start-up local position and is pushed OffsetToCamera
// along its own forward axis (with all flags set that is the camera's view direction, so a negative offset
// brings it nearer the camera). Without a main camera at start-up it does nothing.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

class CameraBillboard final : public engine::Component {
    ENGINE_OBJECT(CameraBillboard, engine::Component)

  public:
    bool BillboardX = false;  // follow the camera's pitch
    bool BillboardY = false;  // follow its yaw
    bool BillboardZ = false;  // follow its roll
    // World units along the object's own forward axis.
    float OffsetToCamera = 0.0f;
    engine::Vec3 localStartPosition{0.0f};
    engine::Transform* mainCam = nullptr;

    void Start() override;
    void LateUpdate() override;
    void Describe(engine::Fields& f) override;

  private:
    // mainCam, held so that a destroyed camera is noticed.
    engine::WeakRef<engine::Transform> camera_;
};
