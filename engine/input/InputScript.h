#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

// One line of an input script: an event and when it happens.
struct ScriptedEvent {
    enum class Trigger { Frame, Time };

    Trigger trigger = Trigger::Frame;
    int frame = 0;      // Trigger::Frame: the frame count in which it arrives
    double time = 0.0;  // Trigger::Time: seconds on the loop's clock from which on it arrives
    InputEvent event;
    int line = 0;  // 1-based line in the script, for messages

    bool operator==(const ScriptedEvent&) const = default;
};

// Input script text, one event per line; '#' starts a comment, blank lines are skipped:
//   frame 10 down 540 960         pointer down at (540, 960), in frame 10
//   time 1.5 move 600 900         pointer moves, once the clock reaches 1.5 s
//   frame 12 up 600 900
//   frame 20 wheel -1             wheel notches (positive scrolls up)
//   frame 30 touch_begin 1 100 200
// Events: down|move|up X Y, wheel NOTCHES, touch_begin|touch_move|touch_end|touch_cancel ID X Y.
// Frames and touch ids are whole numbers >= 0, times are seconds >= 0, X Y are screen pixels with the
// origin bottom-left. Throws std::runtime_error "<source> line N: expected ..., found ...".
std::vector<ScriptedEvent> ParseInputScript(std::string_view text,
                                            std::string_view sourceName = "input script");

// Reads and parses a script file; its path names the source in messages.
std::vector<ScriptedEvent> LoadInputScript(const std::string& path);

}  // namespace engine
