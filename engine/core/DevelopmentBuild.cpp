/*
 * Keeps one process-wide switch, set from the build macro on first use; Set overrides that value
 * for later IsOn calls but leaves BuiltAsDevelopment unchanged.
 */
#include "engine/core/DevelopmentBuild.h"

#ifndef HEXHOLD_DEVELOPMENT_BUILD
#define HEXHOLD_DEVELOPMENT_BUILD 0
#endif

namespace engine {

namespace {
bool& Flag() {
    static bool on = DevelopmentBuild::BuiltAsDevelopment();
    return on;
}
}  // namespace

bool DevelopmentBuild::BuiltAsDevelopment() {
    return HEXHOLD_DEVELOPMENT_BUILD != 0;
}

bool DevelopmentBuild::IsOn() {
    return Flag();
}

void DevelopmentBuild::Set(bool on) {
    Flag() = on;
}

}  // namespace engine
