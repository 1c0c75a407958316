#pragma once
// A view into the scene, perspective or orthographic. Camera space uses the object's own axes: +x right, +y
// up, +z forward, so the depth of a point is its distance along Forward(). Screen points are pixels from the
// bottom-left corner of the Screen and the aspect ratio is Screen width / height. The camera's position and
// rotation place the view; its scale is ignored.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/gfx/Ray.h"

namespace engine {

class Scene;

class Camera final : public Component {
    ENGINE_OBJECT(Camera, Component)

  public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    bool orthographic = false;
    // Vertical field of view in degrees (perspective); used clamped to [0.01, 179].
    float fieldOfView = 60.0f;
    // Half the height of the view in world units (orthographic).
    float orthographicSize = 5.0f;
    // Distances along the forward axis, in world units.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // Draw order among cameras: lower draws first.
    float depth = 0.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    // The first camera, in hierarchy order, that is enabled, on an object active in the hierarchy and tagged
    // "MainCamera"; null when there is none. Main() looks in Scene::Active() (and throws when there is none).
    static Camera* Main();
    static Camera* Main(const Scene& scene);

    float Aspect() const;

    // x, y in pixels; z is the depth along the forward axis in world units (negative behind the camera, where
    // x and y of a perspective projection are mirrored and mean nothing on screen).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The inverse: the world point seen at pixel (x, y) at depth z along the forward axis.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // From the near plane through the pixel, unit direction: away from the eye (perspective) or along the
    // forward axis (orthographic).
    Ray ScreenPointToRay(Vec2 screen) const;

    // For a renderer, in OpenGL conventions: the view looks down -z (the engine's +z forward is flipped), and
    // the projection maps the near/far planes to clip depth -1/+1.
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;

    void Describe(Fields& fields) override;
    void OnAttach() override;
    void OnDetach() override;

  private:
    // Half extents of the view at depth 1 (perspective) or at any depth (orthographic).
    Vec2 HalfExtents() const;
};

}  // namespace engine
