/*
 * Records each camera's unfitted view value, then computes its fitted value from that record and
 * the screen's aspect. Process and AddCamera both record before calling Resize, which reads only
 * the records.
 */
#include "framework/CameraInstaller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Screen.h"

namespace Vantor {

ENGINE_REGISTER(CameraInstaller)

void CameraInstaller::Describe(engine::Fields& f) {
    Installer::Describe(f);
    f.Field("scaleFOV", scaleFOV);
    f.Field("allCameras", allCameras);
    f.Field("clampAspectRatio", clampAspectRatio);
    f.Field("cameras", cameras);
    f.Field("targetResolution", targetResolution);
    f.Field("screenRatioClamp", screenRatioClamp);
}

void CameraInstaller::Process() {
    if (!scaleFOV) {
        return;
    }
    const std::vector<engine::Camera*> found =
        allCameras ? GetScene()->FindObjectsOfType<engine::Camera>() : cameras;
    for (engine::Camera* camera : found) {
        // Skips empty slots, cameras listed twice and those AddCamera recorded earlier, whose
        // present value may already be a fitted one.
        if (camera != nullptr && !IsRecorded(camera)) {
            Record(camera);
        }
    }
    Resize();
}

void CameraInstaller::Resize() {
    if (!scaleFOV) {
        return;
    }
    // Written as a negated comparison so that NaN is rejected too.
    if (!(targetResolution.x > 0.0f) || !(targetResolution.y > 0.0f)) {
        engine::Log::Warning(
            "CameraInstaller on '" + gameObject()->Path() +
            "': the design resolution needs a positive width and height; cameras are left as "
            "they are");
        return;
    }
    float a = targetResolution.x / targetResolution.y;
    if (clampAspectRatio) {
        a = std::max(a, screenRatioClamp.x);
        // Applied last, so the upper bound wins if the two are reversed. With bounds 0 and 1, 1920
        // x 1080 (about 1.78) becomes 1, while 1080 x 1920 stays 0.5625.
        a = std::min(a, screenRatioClamp.y);
    }
    const float s =
        static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height());
    for (auto& [ref, b] : fovDictionary_) {
        engine::Camera* camera = ref.Get();
        // The camera has been destroyed since it was recorded; its entry stays and is passed over.
        if (camera == nullptr) {
            continue;
        }
        // `b` is a size or an angle depending on the mode at recording, so a recorded camera must
        // keep its mode.
        if (camera->orthographic) {
            // For b = 5, a = 0.5625 and s = 0.45 the size becomes 6.25: a narrower screen needs a
            // taller view.
            camera->orthographicSize = b * a / s;
        } else {
            // `h` is half the horizontal angle, in radians. With b = 60 and the same aspects, the
            // result is about 71.6 degrees; when s equals a, it is b again.
            const float h = std::atan(a * std::tan(b * engine::kDegToRad * 0.5f));
            camera->fieldOfView = 2.0f * std::atan(std::tan(h) / s) * engine::kRadToDeg;
        }
    }
}

void CameraInstaller::AddCamera(engine::Camera* camera, bool autoResize) {
    if (!scaleFOV || camera == nullptr || IsRecorded(camera)) {
        return;
    }
    Record(camera);
    if (autoResize) {
        Resize();
    }
}

std::vector<std::pair<engine::Camera*, float>> CameraInstaller::FovDictionary() const {
    std::vector<std::pair<engine::Camera*, float>> out;
    for (const auto& [ref, value] : fovDictionary_) {
        if (engine::Camera* camera = ref.Get()) {
            out.emplace_back(camera, value);
        }
    }
    return out;
}

bool CameraInstaller::IsRecorded(const engine::Camera* camera) const {
    // Expects a non-null camera, since null would match the entry of a destroyed one.
    return std::any_of(fovDictionary_.begin(), fovDictionary_.end(),
                       [camera](const auto& entry) { return entry.first.Get() == camera; });
}

void CameraInstaller::Record(engine::Camera* camera) {
    fovDictionary_.emplace_back(camera,
                                camera->orthographic ? camera->orthographicSize : camera->fieldOfView);
}

}  // namespace Vantor
