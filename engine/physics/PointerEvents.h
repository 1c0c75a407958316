#pragma once
// Pointer events on colliders, run once per frame by the frame loop (after Start, before Update).
//
// The pointer's screen position is cast into the scene through `camera` (from its near plane out to its far
// plane). Then, in this order:
//   - when the primary button went down this frame over a collider, OnMouseDown() runs on every enabled
//     component of the collider's GameObject (in component order);
//   - when the collider under the pointer differs from last frame's (the pointer moved onto it, with or
//   without
//     a button held), OnMouseEnter() runs on every enabled component of its GameObject, unless the
//     OnMouseDown calls just destroyed or deactivated it.
// Moving off a collider onto empty space, or onto a UI element (`blockedByUi`), clears the hovered collider,
// so coming back counts as entering again. A pointer outside the screen hovers nothing. Components destroyed
// by one of the calls are skipped afterwards; the calls may destroy anything, including the last collider of
// the scene.
#include "engine/core/Math.h"

namespace engine {

class Scene;
class Camera;
class InputState;

// One frame of the primary pointer: screen position in pixels (bottom-left origin), whether the primary
// button went down this frame, whether it is held.
struct PointerSample {
    Vec2 position{0.0f};
    bool down = false;
    bool held = false;
};

// The primary pointer of a frame's input (button 0 and the pointer position).
PointerSample PointerSampleOf(const InputState& input);

void ProcessPointerEvents(Scene& scene, const Camera& camera, const PointerSample& pointer,
                          bool blockedByUi = false);
inline void ProcessPointerEvents(Scene& scene, const Camera& camera, const InputState& input,
                                 bool blockedByUi = false) {
    ProcessPointerEvents(scene, camera, PointerSampleOf(input), blockedByUi);
}

}  // namespace engine
