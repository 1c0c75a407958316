#pragma once
// A camera pose and lens that the CameraBrain on the real camera copies when this virtual camera is live.
// It follows `follow` at a fixed world-space offset and keeps its own rotation; it never turns.
//   - followOffset: camera position minus target position. With `captureOffset` on (the default) it is taken
//     from where the virtual camera stands when it wakes, or when SetFollow gives it a new target, so
//     designers place it by eye.
//   - damping: seconds to close 99% of the distance to where it should be; 0 (the default) follows at once,
//     with no lag, so a world point stays under a dragged finger when the target moves by the drag's delta.
// Without a target (or once the target is destroyed) it stays where its Transform is. The live virtual camera
// is the active, enabled one with the highest priority (equal priorities: the first in hierarchy order).
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace engine {

class Scene;

struct LensSettings {
    // Half the view's height in world units, for an orthographic camera.
    float orthographicSize = 5.0f;
    // Vertical field of view in degrees, for a perspective camera.
    float fieldOfView = 60.0f;

    void Describe(Fields& fields) {
        fields.Field("orthographicSize", orthographicSize);
        fields.Field("fieldOfView", fieldOfView);
    }
};

class VirtualCamera final : public Component {
    ENGINE_OBJECT(VirtualCamera, Component)

  public:
    // Weak: the target is often a marker of a level that a reload replaces.
    WeakRef<Transform> follow;
    Vec3 followOffset{0.0f};
    bool captureOffset = true;
    // Seconds; 0 or less follows without lag.
    float damping = 0.0f;
    int priority = 10;
    LensSettings lens;

    // For tweens and gestures.
    float OrthographicSize() const { return lens.orthographicSize; }
    void SetOrthographicSize(float size) { lens.orthographicSize = size; }
    float FieldOfView() const { return lens.fieldOfView; }
    void SetFieldOfView(float degrees) { lens.fieldOfView = degrees; }

    // Follows `target` from now on (null: stop following); takes the offset from the current positions when
    // captureOffset is on.
    void SetFollow(Transform* target);

    // Moves the Transform to where it should be this frame; `snap` ignores damping. The brain calls it for
    // the live virtual camera, once per frame.
    void UpdatePose(float deltaTime, bool snap);

    // Active, enabled virtual cameras of `scene` in hierarchy order.
    static std::vector<VirtualCamera*> ActiveIn(const Scene& scene);
    // The live one: highest priority, ties to the first in hierarchy order; null when there is none.
    static VirtualCamera* Live(const Scene& scene);

    void Describe(Fields& fields) override;
    void Awake() override;
    void OnAttach() override;
    void OnDetach() override;

    // The followed target, or null once it is gone.
    Transform* Target() const;
};

}  // namespace engine
