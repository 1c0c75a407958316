/*
 * Runs a camera move as two separate tweens of equal length, one for the lens size and one for the
 * target's position, and hands back only the second.
 */
#include "presentation/flow/CameraGlide.h"

#include "engine/core/LiveRefs.h"
#include "engine/tween/TweenManager.h"

namespace CameraGlide {

std::optional<engine::Tween> Start(engine::Transform* target, engine::VirtualCamera* lens, engine::Vec3 to,
                                   float size, float seconds) {
    auto& tweens = engine::TweenManager::Instance();
    if (lens != nullptr) {
        const engine::WeakRef<engine::VirtualCamera> camera(lens);
        tweens
            .To<float>(
                [camera] {
                    const engine::VirtualCamera* live = camera.Get();
                    // Once the camera is gone the setter writes nothing, so this 0 never reaches a
                    // lens.
                    return live != nullptr ? live->OrthographicSize() : 0.0f;
                },
                [camera](float value) {
                    if (engine::VirtualCamera* live = camera.Get()) {
                        live->SetOrthographicSize(value);
                    }
                },
                size, seconds)
            .SetTarget(lens);
    }
    // The lens tween is already set up here, so a null target does not hold it back.
    if (target == nullptr) {
        return std::nullopt;
    }
    return tweens.Move(target, to, seconds);
}

}  // namespace CameraGlide
