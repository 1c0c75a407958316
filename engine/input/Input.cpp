/*
 * Keeps a borrowed pointer to the bound state and falls back to an empty one while it is null.
 */
#include "engine/input/Input.h"

namespace engine {

namespace {

const InputState* bound = nullptr;

const InputState& NoInput() {
    static const InputState none;
    return none;
}

}  // namespace

void Input::Bind(const InputState* state) {
    bound = state;
}

const InputState& Input::Current() {
    return bound != nullptr ? *bound : NoInput();
}

}  // namespace engine
