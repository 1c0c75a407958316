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

}  // namespace engine
