/*
 * Checks the text format that turns a script into a list of timed input events. Good text is
 * compared with a hand-built list, bad text by the exact wording of the thrown error, and a file
 * by the path its errors begin with. AtFrame and AtTime build the expected entries, while
 * MessageOf turns a thrown error into a string so that messages can be compared like any other
 * value. No clock or frame loop is involved: an entry is just its trigger, its event and the line
 * it came from.
 */
#include "engine/input/InputScript.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::InputEvent;
using engine::ScriptedEvent;
using Trigger = ScriptedEvent::Trigger;

// The trigger that doesn't apply is filled with zero, here the time and in AtTime the frame, so
// each field of an expected entry has a definite value.
ScriptedEvent AtFrame(int frame, InputEvent e, int line) {
    return {Trigger::Frame, frame, 0.0, e, line};
}
ScriptedEvent AtTime(double time, InputEvent e, int line) {
    return {Trigger::Time, 0, time, e, line};
}

// Gives a marker text when parsing succeeds, so a bad line that is accepted shows up as a
// mismatch. Just std::runtime_error is caught; an exception of another type leaves the helper and
// fails the test.
std::string MessageOf(std::string_view text, std::string_view source = "input script") {
    try {
        engine::ParseInputScript(text, source);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(InputScript, ParsesEveryEventKind) {
    const std::string text =
        "# a drag, a scroll and a pinch\n"
        "frame 10 down 540 960\n"
        "  time 1.5\tmove 600.5 -20   # off the bottom edge\n"
        "\n"
        "frame 12 up 600 900\r\n"
        "frame 20 wheel -1\n"
        "time 0 wheel 0.25\n"
        "frame 30 touch_begin 1 100 200\n"
        "frame 31 touch_move 1 110 190\n"
        "frame 32 touch_end 1 110 190\n"
        "frame 33 touch_cancel 12 1e2 2E1\n"
        "   # trailing comment";
    // Entries stay in line order, not in the order they fall due: "time 0" remains behind "frame
    // 20". Comment and blank lines still count, so the event after the blank fourth line carries
    // 5. The exponents in "1e2 2E1" give 100 and 20.
    const std::vector<ScriptedEvent> expected = {
        AtFrame(10, InputEvent::PointerDown({540, 960}), 2),
        AtTime(1.5, InputEvent::PointerMove({600.5f, -20}), 3),
        AtFrame(12, InputEvent::PointerUp({600, 900}), 5),
        AtFrame(20, InputEvent::Wheel(-1), 6),
        AtTime(0.0, InputEvent::Wheel(0.25f), 7),
        AtFrame(30, InputEvent::TouchBegin(1, {100, 200}), 8),
        AtFrame(31, InputEvent::TouchMove(1, {110, 190}), 9),
        AtFrame(32, InputEvent::TouchEnd(1, {110, 190}), 10),
        AtFrame(33, InputEvent::TouchCancel(12, {100, 20}), 11),
    };
    EXPECT_EQ(engine::ParseInputScript(text), expected);
    // Text without events is valid and gives an empty list, not an error.
    EXPECT_TRUE(engine::ParseInputScript("").empty());
    EXPECT_TRUE(engine::ParseInputScript("\n# only a comment\n\n").empty());
}

TEST(InputScript, BadLinesNameTheLineAndWhatWasExpected) {
    const std::string events =
        "an event (down, move, up, wheel, touch_begin, touch_move, touch_end or touch_cancel)";
    const std::string frame = "a frame number after 'frame' (a whole number, 0 or more)";
    const std::string time = "a time after 'time' (seconds, 0 or more)";
    // Each pair holds the script text and the end of the message, from the word after "expected "
    // onwards.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"fram 1 down 1 2", "'frame' or 'time' at the start of the line, found 'fram'"},
        {"down 1 2", "'frame' or 'time' at the start of the line, found 'down'"},
        {"frame", frame + ", found end of line"},
        {"frame x down 1 2", frame + ", found 'x'"},
        {"frame -1 down 1 2", frame + ", found '-1'"},
        {"frame 1.5 down 1 2", frame + ", found '1.5'"},
        {"frame 99999999999 down 1 2", frame + ", found '99999999999'"},
        {"time -0.5 move 1 2", time + ", found '-0.5'"},
        {"time nan move 1 2", time + ", found 'nan'"},
        {"time 0x10 move 1 2", time + ", found '0x10'"},
        {"frame 3", events + ", found end of line"},
        {"frame 3 tap 1 2", events + ", found 'tap'"},
        {"frame 3 DOWN 1 2", events + ", found 'DOWN'"},
        {"frame 3 down", "x in pixels for 'down', found end of line"},
        {"frame 3 down x 2", "x in pixels for 'down', found 'x'"},
        {"frame 3 move 1", "y in pixels for 'move', found end of line"},
        {"frame 3 move 1 inf", "y in pixels for 'move', found 'inf'"},
        {"frame 3 up 1 2 3", "end of line after 'up', found '3'"},
        {"frame 3 wheel", "wheel notches for 'wheel', found end of line"},
        {"frame 3 wheel 1e999", "wheel notches for 'wheel', found '1e999'"},
        {"frame 3 wheel 1 2", "end of line after 'wheel', found '2'"},
        {"frame 3 touch_begin 1 2", "y in pixels for 'touch_begin', found end of line"},
        {"frame 3 touch_move a 1 2", "a touch id for 'touch_move' (a whole number, 0 or more), found 'a'"},
        {"frame 3 touch_end -2 1 2", "a touch id for 'touch_end' (a whole number, 0 or more), found '-2'"},
        {"frame 3 touch_cancel 1 1 2 # ok\nframe 4 touch_cancel 1 1",
         "y in pixels for 'touch_cancel', found end of line"},
    };
    for (const auto& [line, expected] : cases) {
        SCOPED_TRACE(line);
        // Two lines in front, so the number printed is the line's own.
        const std::string text = "# preamble\nframe 1 down 1 2\n" + line;
        // An entry with a line break of its own has its bad line second: 2 lines in front + 1 good
        // line puts it on 4, otherwise it is on 3.
        const int lineNumber = line.find('\n') == std::string::npos ? 3 : 4;
        EXPECT_EQ(MessageOf(text),
                  "input script line " + std::to_string(lineNumber) + ": expected " + expected);
    }
}

TEST(InputScript, FilesNameThemselvesInMessages) {
    const std::string path = ::testing::TempDir() + "hexhold_input_script_test.txt";
    {
        // The inner block closes the stream, which flushes the text to disk before the script is
        // loaded.
        std::ofstream file(path);
        file << "frame 1 down 1 2\nframe 2 hop\n";
    }
    try {
        engine::LoadInputScript(path);
        ADD_FAILURE() << "expected a parse error";
    } catch (const std::runtime_error& e) {
        // With a start position of 0, rfind can match at the very beginning or not at all, so
        // comparing with 0 means "starts with".
        EXPECT_EQ(std::string(e.what()).rfind(path + " line 2: expected an event", 0), 0u) << e.what();
    }
    // Besides tidying up, this sets up the last check, which loads the same path and needs the
    // file to be gone.
    std::remove(path.c_str());

    EXPECT_EQ(MessageOf("frame 1 hop", "scripts/tap.txt").rfind("scripts/tap.txt line 1: ", 0), 0u);
    try {
        engine::LoadInputScript(path);
        ADD_FAILURE() << "expected a missing-file error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "cannot open input script '" + path + "'");
    }
}

}  // namespace
