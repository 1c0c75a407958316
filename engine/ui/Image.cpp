/*
 * Registers the image type and describes its colour, sprite and raycast flag after the base
 * fields.
 */
#include "engine/ui/Image.h"

#include "engine/core/Fields.h"

namespace engine {

ENGINE_REGISTER(Image)

void Image::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Field("color", color);
    fields.Field("sprite", sprite);
    fields.Field("raycastTarget", raycastTarget);
}

}  // namespace engine
