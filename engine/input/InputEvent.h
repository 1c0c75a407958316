#pragma once

#include "engine/core/Math.h"

namespace engine {

enum class InputEventType {
    PointerDown,  // primary mouse button pressed
    PointerMove,  // the mouse moved, with or without the button held
    PointerUp,    // primary mouse button released
    Wheel,        // vertical wheel turned
    TouchBegin,
    TouchMove,
    TouchEnd,
    TouchCancel,  // the system took the touch away (a call, a gesture); ends it like TouchEnd
};

// One raw event from a platform back end or a script. Positions are screen pixels with the origin at
// the bottom-left corner and y up; platforms convert from their top-left coordinates before sending.
struct InputEvent {
    InputEventType type = InputEventType::PointerMove;
    Vec2 position{0.0f, 0.0f};  // pointer and touch events
    float wheelNotches = 0.0f;  // Wheel: positive away from the user (scroll up); fractions for smooth wheels
    int touchId = 0;            // touch events: the platform's finger id, stable from begin to end

    static InputEvent PointerDown(Vec2 at) { return {InputEventType::PointerDown, at}; }
    static InputEvent PointerMove(Vec2 at) { return {InputEventType::PointerMove, at}; }
    static InputEvent PointerUp(Vec2 at) { return {InputEventType::PointerUp, at}; }
    static InputEvent Wheel(float notches) { return {InputEventType::Wheel, Vec2(0.0f), notches}; }
    static InputEvent TouchBegin(int id, Vec2 at) { return {InputEventType::TouchBegin, at, 0.0f, id}; }
    static InputEvent TouchMove(int id, Vec2 at) { return {InputEventType::TouchMove, at, 0.0f, id}; }
    static InputEvent TouchEnd(int id, Vec2 at) { return {InputEventType::TouchEnd, at, 0.0f, id}; }
    static InputEvent TouchCancel(int id, Vec2 at) { return {InputEventType::TouchCancel, at, 0.0f, id}; }

    bool operator==(const InputEvent&) const = default;
};

}  // namespace engine
