/*
 * Keeps virtual cameras listed per scene, picks the live one and moves it after its target.
 * Attaching and detaching maintain the list that ActiveIn filters and Live chooses from.
 */
#include "engine/camera_rig/VirtualCamera.h"

#include "engine/core/HierarchyOrder.h"
#include "engine/core/SceneRegistry.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

ENGINE_REGISTER(VirtualCamera)

namespace {

// ln(100): after `damping` seconds 1% of the distance is left.
constexpr float kDampingRate = 4.605170186f;

}  // namespace

void VirtualCamera::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Field("follow", follow);
    fields.Field("followOffset", followOffset);
    fields.Field("captureOffset", captureOffset);
    fields.Field("damping", damping);
    fields.Field("priority", priority);
    fields.Field("lens", lens);
}

void VirtualCamera::OnAttach() {
    SceneRegistry<VirtualCamera>::Add(GetScene(), this);
}

void VirtualCamera::OnDetach() {
    SceneRegistry<VirtualCamera>::Remove(GetScene(), this);
}

void VirtualCamera::Awake() {
    if (captureOffset) {
        // Without a target at this point the described followOffset stays in force.
        if (Transform* target = Target()) {
            followOffset = transform()->Position() - target->Position();
        }
    }
}

Transform* VirtualCamera::Target() const {
    return follow.Get();
}

void VirtualCamera::SetFollow(Transform* target) {
    follow = target;
    // Clearing the target leaves the last offset unchanged.
    if (Target() != nullptr && captureOffset) {
        followOffset = transform()->Position() - target->Position();
    }
}

void VirtualCamera::UpdatePose(float deltaTime, bool snap) {
    Transform* target = Target();
    if (target == nullptr) {
        return;
    }
    const Vec3 desired = target->Position() + followOffset;
    Transform* self = transform();
    // Written as a negation so that a NaN damping also snaps instead of reaching the division.
    if (snap || !(damping > 0.0f)) {
        self->SetPosition(desired);
        return;
    }
    // A zero step, as in a pause, leaves the camera in place.
    if (!(deltaTime > 0.0f)) {
        return;
    }
    const Vec3 current = self->Position();
    // The exponential makes the result independent of the frame rate for a still target. With
    // damping 0.5 a step of 0.25 s gives t = 0.9, and a second leaves 0.1 * 0.1 = 1%, the same as
    // one step of 0.5 s.
    const float t = 1.0f - std::exp(-kDampingRate * deltaTime / damping);
    self->SetPosition(current + (desired - current) * t);
}

std::vector<VirtualCamera*> VirtualCamera::ActiveIn(const Scene& scene) {
    std::vector<VirtualCamera*> out;
    for (VirtualCamera* camera : SceneRegistry<VirtualCamera>::In(&scene)) {
        if (camera->IsActiveAndEnabled()) {
            out.push_back(camera);
        }
    }
    // Live settles ties by position in this list, so the order matters.
    SortByHierarchy(out);
    return out;
}

VirtualCamera* VirtualCamera::Live(const Scene& scene) {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* camera : ActiveIn(scene)) {
        // The strict comparison keeps the earlier camera on a tie: priorities 10, 20, 20 give the
        // second.
        if (best == nullptr || camera->priority > best->priority) {
            best = camera;
        }
    }
    return best;
}

}  // namespace engine
