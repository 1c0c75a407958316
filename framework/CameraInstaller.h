#pragma once
// Fits the cameras to the screen so that they keep the horizontal view the design resolution would give.
// Each fitted camera's value found at start-up is recorded once and every fit starts from it, so repeated
// fits never compound. Runs at start-up (and from AddCamera); later screen changes are not followed. Order
// 1000.
//
// Perspective: with design aspect a, screen aspect s and recorded vertical field of view b (degrees),
//   h = atan(a * tan(b / 2)),  fov = 2 * atan(tan(h) / s).
// Orthographic: the same horizontal extent means size = b * a / s.
// A design resolution without a positive width and height leaves the cameras as they are (with a warning).
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/gfx/Camera.h"
#include "framework/Installer.h"

namespace Vantor {

class CameraInstaller final : public Installer {
    ENGINE_OBJECT(CameraInstaller, Installer)

  public:
    // Master switch: off, the installer does nothing.
    bool scaleFOV = false;
    // Fit every active camera of the scene instead of `cameras`.
    bool allCameras = false;
    // Clamp the design aspect into screenRatioClamp (min, max).
    bool clampAspectRatio = false;
    std::vector<engine::Camera*> cameras;
    // Width and height of the design resolution.
    engine::Vec2 targetResolution{1080.0f, 1920.0f};
    // I commonly use this for tablet devices.
    engine::Vec2 screenRatioClamp{0.0f, 1.0f};

    std::int32_t Order() const override { return 1000; }
    void Process() override;

    // Refits every recorded camera.
    void Resize();
    // Records one more camera (unless scaleFOV is off or it is recorded already) and refits when asked.
    void AddCamera(engine::Camera* camera, bool autoResize);

    // Each recorded camera with its start-up value (field of view in degrees, or orthographic size).
    std::vector<std::pair<engine::Camera*, float>> FovDictionary() const;

    void Describe(engine::Fields& f) override;

  private:
    bool IsRecorded(const engine::Camera* camera) const;
    void Record(engine::Camera* camera);

    std::vector<std::pair<engine::WeakRef<engine::Camera>, float>> fovDictionary_;
};

}  // namespace Vantor
