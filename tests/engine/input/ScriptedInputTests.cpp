#include "engine/input/ScriptedInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputAccumulator.h"

namespace {

using engine::InputAccumulator;
using engine::InputState;
using engine::ScriptedInput;
using engine::Vec2;

// What game code written against the mouse sees of one frame.
struct Pointer {
    bool down;
    bool held;
    bool up;
    Vec2 position;
    bool operator==(const Pointer&) const = default;
};

void PrintTo(const Pointer& p, std::ostream* os) {
    *os << "{down " << p.down << ", held " << p.held << ", up " << p.up << ", at " << p.position.x << ","
        << p.position.y << "}";
}

// Runs a script for `frames` frames at 60 Hz and records the primary pointer of every frame.
std::vector<Pointer> RunPointer(const std::string& script, int frames) {
    ScriptedInput input = ScriptedInput::FromText(script);
    InputAccumulator acc;
    std::vector<Pointer> seen;
    for (int frame = 0; frame < frames; ++frame) {
        input.Poll(frame / 60.0, frame, acc);
        const InputState& s = acc.BuildFrame();
        seen.push_back(
            {s.GetMouseButtonDown(0), s.GetMouseButton(0), s.GetMouseButtonUp(0), s.MousePosition()});
    }
    return seen;
}

TEST(ScriptedInput, AGestureByMouseAndByTouchLooksTheSameToMouseCode) {
    const std::string mouse =
        "frame 2 down 100 200\n"
        "frame 3 move 120 210\n"
        "frame 3 move 130 220\n"
        "frame 5 move 150 260\n"
        "frame 6 up 160 270\n"
        "frame 8 down 10 20\n"
        "frame 8 up 12 20\n";
    const std::string touch =
        "frame 2 touch_begin 4 100 200\n"
        "frame 3 touch_move 4 120 210\n"
        "frame 3 touch_move 4 130 220\n"
        "frame 5 touch_move 4 150 260\n"
        "frame 6 touch_end 4 160 270\n"
        "frame 8 touch_begin 5 10 20\n"
        "frame 8 touch_end 5 12 20\n";
    const std::vector<Pointer> viaMouse = RunPointer(mouse, 10);
    const std::vector<Pointer> viaTouch = RunPointer(touch, 10);
    EXPECT_EQ(viaMouse, viaTouch);
    // And what that is: pressed on 2, held through 5, released on 6, a tap on 8.
    EXPECT_EQ(viaTouch[2], (Pointer{true, true, false, {100, 200}}));
    EXPECT_EQ(viaTouch[4], (Pointer{false, true, false, {130, 220}}));
    EXPECT_EQ(viaTouch[6], (Pointer{false, false, true, {160, 270}}));
    EXPECT_EQ(viaTouch[8], (Pointer{true, false, true, {12, 20}}));
    EXPECT_EQ(viaTouch[9], (Pointer{false, false, false, {12, 20}}));
}

TEST(ScriptedInput, DeliversEachEventOnceWhenItsFrameOrTimeComes) {
    ScriptedInput input = ScriptedInput::FromText(
        "frame 5 down 1 1\n"
        "time 1.5 up 2 2\n"
        "frame 3 wheel 1\n"  // out of line order: due earlier, sent earlier
        "frame 7 wheel 1\n");
    InputAccumulator acc;
    auto poll = [&](double time, int frame) {
        input.Poll(time, frame, acc);
        return acc.BuildFrame();
    };
    EXPECT_EQ(input.PendingCount(), 4u);
    EXPECT_EQ(poll(0.0, 2).GetAxis(engine::kScrollWheelAxis), 0.0f);
    EXPECT_GT(poll(0.1, 3).GetAxis(engine::kScrollWheelAxis), 0.0f);
    EXPECT_EQ(poll(0.1, 3).GetAxis(engine::kScrollWheelAxis), 0.0f);  // not sent twice
    // Frames 4 to 6 are skipped by the loop: frame 5's press and frame 7's wheel still arrive, once.
    InputState late = poll(0.2, 9);
    EXPECT_TRUE(late.GetMouseButtonDown(0));
    EXPECT_FLOAT_EQ(late.GetAxis(engine::kScrollWheelAxis), engine::kScrollWheelAxisPerNotch);
    EXPECT_FALSE(input.Finished());

    // A clock that adds up 1/60 s steps reads 1.4999999999999996 where 1.5 s is meant; that counts as 1.5.
    double clock = 0.2;
    int frame = 9;
    int releasedOn = -1;
    while (releasedOn < 0 && frame < 200) {
        ++frame;
        clock += 1.0 / 60.0;
        if (poll(clock, frame).GetMouseButtonUp(0)) {
            releasedOn = frame;
        }
    }
    EXPECT_EQ(releasedOn, 87);  // 0.2 s + 78 steps of 1/60 s = 1.5 s
    EXPECT_TRUE(input.Finished());
}

TEST(ScriptedInput, EventsOfOneFrameKeepTheirLineOrder) {
    // Down then up in one frame is a tap; the other way round it would be a press left held.
    ScriptedInput input = ScriptedInput::FromText("frame 1 down 5 5\nframe 1 up 5 5\n");
    InputAccumulator acc;
    input.Poll(0.0, 1, acc);
    const InputState& s = acc.BuildFrame();
    EXPECT_TRUE(s.GetMouseButtonDown(0));
    EXPECT_TRUE(s.GetMouseButtonUp(0));
    EXPECT_FALSE(s.GetMouseButton(0));
}

}  // namespace
