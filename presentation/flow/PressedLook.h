#pragma once
// A button that answers the finger: while the pointer that went down on the button on this object is held
// over it (so that letting go would click), the button shrinks to `pressedScale` (about its pivot, its
// contents with it) and its own image darkens to `pressedShade` of its colour; on release, or when the press
// is lost, both come back. Checked late in each frame, after the UI has seen the pointer, so the press shows
// in the frame it happens.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

class PressedLook final : public engine::Component {
    ENGINE_OBJECT(PressedLook, engine::Component)

  public:
    float pressedScale = 0.94f;
    float pressedShade = 0.82f;

    bool Pressed() const { return pressed_; }

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Describe(engine::Fields& f) override;

  private:
    void Show(bool pressed);

    engine::WeakRef<engine::Button> button_;
    engine::WeakRef<engine::Image> image_;
    bool pressed_ = false;
    engine::Vec3 scale_{1.0f};
    engine::Color colour_{1.0f};
    // The colour written at the press, to tell whether someone else changed it since.
    engine::Color shaded_{1.0f};
};
