/*
 * Registers the component at execution order 10 and describes its four settings, after the base
 * component's, to the field visitor.
 */
#include "framework/Screenshoter.h"

namespace Vantor::Tools {

ENGINE_REGISTER_ORDER(Screenshoter, 10)

void Screenshoter::Describe(engine::Fields& f) {
    Component::Describe(f);
    f.Field("screenshotKey", screenshotKey);
    f.Field("targetResolutions", targetResolutions);
    f.Field("screenTypes", screenTypes);
    f.Field("path", path);
}

}  // namespace Vantor::Tools
