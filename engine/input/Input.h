#pragma once

#include <string_view>

#include "engine/input/InputState.h"

namespace engine {

// Game code's view of the current frame's input: engine::Input::GetMouseButtonDown(0).
// The frame loop binds the frame's InputState after sampling input; with nothing bound every call
// reports no input. The bound state must outlive its binding: unbind (Bind(nullptr)) before it goes.
class Input {
  public:
    Input() = delete;

    static void Bind(const InputState* state);
    static const InputState& Current();

    static bool GetMouseButtonDown(int button) { return Current().GetMouseButtonDown(button); }
    static bool GetMouseButton(int button) { return Current().GetMouseButton(button); }
    static bool GetMouseButtonUp(int button) { return Current().GetMouseButtonUp(button); }
    static Vec2 MousePosition() { return Current().MousePosition(); }
    static int TouchCount() { return Current().TouchCount(); }
    static Touch GetTouch(int index) { return Current().GetTouch(index); }
    static float GetAxis(std::string_view axisName) { return Current().GetAxis(axisName); }
};

}  // namespace engine
