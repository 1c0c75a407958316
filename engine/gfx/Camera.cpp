/*
 * Converts between world space, screen pixels and rays, builds the matrices for a renderer, and
 * picks a scene's main camera. Attaching and detaching keep the camera in its scene's
 * SceneRegistry list, which Main searches. The conversions share HalfExtents, the size of the view
 * at depth 1, and use only the position and rotation of the transform. Nothing is cached, so a
 * changed field or Screen size counts from the next call.
 */
#include "engine/gfx/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/HierarchyOrder.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneRegistry.h"
#include "engine/gfx/Screen.h"

namespace engine {

ENGINE_REGISTER(Camera)

namespace {

float Safe(float value) {
    // Keeps a point on the camera plane from dividing by zero; its projection is meaningless either way.
    constexpr float kTiny = 1e-20f;
    // copysign keeps the side of the plane: -0 becomes -1e-20, not +1e-20.
    return std::fabs(value) < kTiny ? std::copysign(kTiny, value) : value;
}

}  // namespace

void Camera::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Field("orthographic", orthographic);
    fields.Field("fieldOfView", fieldOfView);
    fields.Field("orthographicSize", orthographicSize);
    fields.Field("nearClipPlane", nearClipPlane);
    fields.Field("farClipPlane", farClipPlane);
    fields.Field("depth", depth);
    fields.Field("backgroundColor", backgroundColor);
}

void Camera::OnAttach() {
    SceneRegistry<Camera>::Add(GetScene(), this);
}

void Camera::OnDetach() {
    SceneRegistry<Camera>::Remove(GetScene(), this);
}

Camera* Camera::Main() {
    return Main(*Scene::Active());
}

Camera* Camera::Main(const Scene& scene) {
    Camera* best = nullptr;
    std::vector<int> bestPath;
    for (Camera* camera : SceneRegistry<Camera>::In(&scene)) {
        if (!camera->IsActiveAndEnabled() || camera->gameObject()->Tag() != kMainCameraTag) {
            continue;
        }
        // The path is built only for cameras that pass the tests above. Vectors compare element by
        // element and a prefix is smaller, so {0, 2} comes before {1}, and {1} before {1, 0}.
        std::vector<int> path = HierarchyPath(camera->gameObject());
        // Two cameras on one object: the earlier component wins, and it was attached first.
        if (best == nullptr || path < bestPath) {
            best = camera;
            bestPath = std::move(path);
        }
    }
    return best;
}

float Camera::Aspect() const {
    return Screen::Aspect();
}

Vec2 Camera::HalfExtents() const {
    if (orthographic) {
        return Vec2(orthographicSize * Aspect(), orthographicSize);
    }
    // The clamp keeps the tangent finite and above zero: 0 degrees would give a zero extent to
    // divide by, and 180 would ask for the tangent of 90. At 60 degrees tanHalf is about 0.577.
    const float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
    const float tanHalf = std::tan(fov * 0.5f * kDegToRad);
    return Vec2(tanHalf * Aspect(), tanHalf);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Transform* t = transform();
    const Vec3 local = glm::inverse(t->Rotation()) * (world - t->Position());
    const Vec2 half = HalfExtents();
    // Scales the view to -1..1 on both axes. Orthographic with size 5, a point 2.5 up gives 0.5,
    // which on a screen 1080 pixels high is (0.5 + 1) * 0.5 * 1080 = 810.
    Vec2 ndc(local.x / half.x, local.y / half.y);
    if (!orthographic) {
        ndc /= Safe(local.z);
    }
    const auto width = static_cast<float>(Screen::Width());
    const auto height = static_cast<float>(Screen::Height());
    return Vec3((ndc.x + 1.0f) * 0.5f * width, (ndc.y + 1.0f) * 0.5f * height, local.z);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const auto width = static_cast<float>(Screen::Width());
    const auto height = static_cast<float>(Screen::Height());
    const Vec2 ndc(screen.x / width * 2.0f - 1.0f, screen.y / height * 2.0f - 1.0f);
    const Vec2 half = HalfExtents();
    Vec3 local(ndc.x * half.x, ndc.y * half.y, screen.z);
    if (!orthographic) {
        // The extents hold at depth 1 and grow linearly with depth, so this undoes the division in
        // WorldToScreenPoint. At depth 0 every pixel gives the camera's own position.
        local.x *= screen.z;
        local.y *= screen.z;
    }
    const Transform* t = transform();
    return t->Position() + t->Rotation() * local;
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    Ray ray;
    ray.origin = ScreenToWorldPoint(Vec3(screen, nearClipPlane));
    if (orthographic) {
        ray.direction = transform()->Forward();
    } else {
        // Through the pixel at depth 1 rather than from the eye to the near point: well defined even when the
        // near plane is zero.
        ray.direction = glm::normalize(ScreenToWorldPoint(Vec3(screen, 1.0f)) - transform()->Position());
    }
    return ray;
}

Mat4 Camera::ViewMatrix() const {
    const Transform* t = transform();
    const Mat4 cameraToWorld = glm::translate(Mat4(1.0f), t->Position()) * glm::mat4_cast(t->Rotation());
    // The flip stands on the left, so it acts after the move into camera space: a point 5 units
    // ahead goes from z = 5 to z = -5.
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

Mat4 Camera::ProjectionMatrix() const {
    if (orthographic) {
        const Vec2 half = HalfExtents();
        return glm::orthoRH_NO(-half.x, half.x, -half.y, half.y, nearClipPlane, farClipPlane);
    }
    // Must stay the same clamp as in HalfExtents, or the drawn image and the pixel conversions
    // would disagree.
    const float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
    return glm::perspectiveRH_NO(fov * kDegToRad, Aspect(), nearClipPlane, farClipPlane);
}

}  // namespace engine
