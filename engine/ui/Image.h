#pragma once
// A filled rectangle on a canvas: the element's RectTransform rectangle, tinted by `color`, showing the named
// sprite (empty: a plain colour). An image with `raycastTarget` on catches the pointer: the topmost one under
// the pointer decides which button gets the press, and pointer events on colliders behind it are blocked.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Image final : public Component {
    ENGINE_OBJECT(Image, Component)

  public:
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string sprite;
    bool raycastTarget = true;

    Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }

    void Describe(Fields& fields) override;
};

}  // namespace engine
