#pragma once
// A line (or lines, split at '\n') of text. On an object with a RectTransform under a Canvas it is a UI label
// laid out inside its rectangle; anywhere else it is a world label centred on the object's position, always
// turned to face the camera. Text is UTF-8; characters the font lacks are drawn as '?'.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };
enum class TextVerticalAlignment { Top, Middle, Bottom };

class TextLabel final : public Component {
    ENGINE_OBJECT(TextLabel, Component)

  public:
    // Characters (UTF-8 code points) a label file may give: far above any phone label, far below what would
    // stall a frame's layout.
    static constexpr std::size_t kMaxCharacters = 4096;

    std::string text;
    Color color{1.0f};
    // The font's height from descender to ascender: canvas reference pixels for a UI label; for a world label
    // tenths of a world unit, so 10 is one unit tall. Both are scaled by the object's scale.
    float fontSize = 36.0f;
    TextAlignment alignment = TextAlignment::Center;
    // UI labels only: where the block of lines sits in the rectangle.
    TextVerticalAlignment verticalAlignment = TextVerticalAlignment::Middle;
    // A rim of `outlineColor` drawn under the glyphs, `outlineWidth` wide in the same units as `fontSize`
    // (0, the default, draws none). It keeps light text legible on light backgrounds.
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 0.0f;

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }

    void Describe(Fields& fields) override;
    std::optional<FieldProblem> CheckLoadedFields() const override;
};

}  // namespace engine

ENGINE_ENUM(engine::TextAlignment, {"left", 0}, {"center", 1}, {"right", 2})
ENGINE_ENUM(engine::TextVerticalAlignment, {"top", 0}, {"middle", 1}, {"bottom", 2})
