/*
 * Describes a label's fields and rejects loaded text that is too long, measuring it in code points
 * so that the limit is the same for every script.
 */
#include "engine/gfx/TextLabel.h"

namespace engine {

ENGINE_REGISTER(TextLabel)

void TextLabel::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Field("text", text);
    fields.Field("color", color);
    fields.Field("fontSize", fontSize);
    fields.Field("alignment", alignment);
    fields.Field("verticalAlignment", verticalAlignment);
    fields.Field("outlineColor", outlineColor);
    fields.Field("outlineWidth", outlineWidth);
}

std::optional<Component::FieldProblem> TextLabel::CheckLoadedFields() const {
    std::size_t characters = 0;
    // Counts lead bytes only: "é" is C3 A9, and A9 & C0 is 80, so it adds one character, not two.
    for (const char c : text) {
        // Continuation bytes of a UTF-8 sequence start with the bits 10.
        characters += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u ? 1 : 0;
    }
    if (characters > kMaxCharacters) {
        return FieldProblem{"text", "a label holds at most " + std::to_string(kMaxCharacters) +
                                        " characters, got " + std::to_string(characters)};
    }
    return std::nullopt;
}

}  // namespace engine
