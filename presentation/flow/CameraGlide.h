#pragma once
// The camera's glide from one view to another, as the start screen and the tutorial play it: the rig's target
// (what the virtual camera follows) moves to a point while the lens goes to an orthographic size, over the
// same time, with the tween library's default easing. The lens tween is bound to the camera, so stopping the
// camera's tweens stops it; the lens is reached through a weak reference, so a camera gone mid-glide is left
// alone.
#include <optional>

#include "engine/camera_rig/VirtualCamera.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace CameraGlide {

// Either part may be missing (null) and the other glides alone. Returns the target's move, for a callback at
// the glide's end; nothing without a target.
std::optional<engine::Tween> Start(engine::Transform* target, engine::VirtualCamera* lens, engine::Vec3 to,
                                   float size, float seconds);

}  // namespace CameraGlide
