#pragma once
// Sits beside the Camera it drives. Every LateUpdate (execution order 1000, after the game's own late work)
// it finds the live virtual camera, updates its pose and copies the pose and lens onto the Camera: position,
// rotation, orthographicSize and fieldOfView. Switching to another virtual camera cuts at once; with none
// live the Camera is left alone.
#include <cstdint>

#include "engine/core/Component.h"

namespace engine {

class Camera;
class VirtualCamera;

class CameraBrain final : public Component {
    ENGINE_OBJECT(CameraBrain, Component)

  public:
    static constexpr int kExecutionOrder = 1000;

    void LateUpdate() override;
    // The per-frame work with an explicit step, for callers that need the camera in place now.
    void UpdateCamera(float deltaTime);

    // The virtual camera copied by the last update; null when none was live.
    VirtualCamera* ActiveVirtualCamera() const;

  private:
    std::uint64_t liveId_ = 0;
};

}  // namespace engine
