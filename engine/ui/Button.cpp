/*
 * Registers the button type and describes `interactable` after the base component's fields.
 */
#include "engine/ui/Button.h"

#include "engine/core/Fields.h"

namespace engine {

ENGINE_REGISTER(Button)

void Button::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Field("interactable", interactable);
}

}  // namespace engine
