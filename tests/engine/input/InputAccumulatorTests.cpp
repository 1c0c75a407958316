/*
 * Feeds raw pointer, wheel and touch events to an InputAccumulator and checks the per-frame state
 * it builds from them. Events go in through Add, BuildFrame closes the frame and yields an
 * InputState, and the order of these calls decides which frame an event belongs to. Edges, wheel
 * movement and touch deltas last for one frame, while the held button, the pointer position and
 * fingers that are down carry over. Touches also drive the pointer, so several tests read both
 * views of the same events.
 */
#include "engine/input/InputAccumulator.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <vector>

namespace {

using engine::InputEvent;
using engine::InputState;
using engine::Touch;
using engine::TouchPhase;
using engine::Vec2;

// The three answers about one button in one frame, bundled so that a single comparison covers them
// and a failure prints them together.
struct Button {
    bool down;
    bool held;
    bool up;
    bool operator==(const Button&) const = default;
};

// Reads button 0, the one that mouse and first touch both act on.
Button ButtonOf(const InputState& s) {
    return {s.GetMouseButtonDown(0), s.GetMouseButton(0), s.GetMouseButtonUp(0)};
}

// GoogleTest finds this function by the argument's type and uses it to print a Button in failure
// messages.
void PrintTo(const Button& b, std::ostream* os) {
    *os << "{down " << b.down << ", held " << b.held << ", up " << b.up << "}";
}

// Feeds each frame's events and checks the primary button after each BuildFrame.
void ExpectButtonFrames(const std::vector<std::pair<std::vector<InputEvent>, Button>>& frames) {
    // One accumulator serves all frames of a case, since a button held in one frame has to be
    // remembered in the next.
    engine::InputAccumulator acc;
    int frame = 0;
    for (const auto& [events, expected] : frames) {
        SCOPED_TRACE("frame " + std::to_string(frame++));
        for (const InputEvent& e : events) {
            acc.Add(e);
        }
        // BuildFrame runs even for a frame without events; that is what ends the edges of the
        // frame before.
        EXPECT_EQ(ButtonOf(acc.BuildFrame()), expected);
    }
}

const Vec2 kA{100.0f, 200.0f};
const Vec2 kB{150.0f, 260.0f};

TEST(InputAccumulator, ButtonEdgesLastExactlyOneFrame) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::vector<InputEvent>, Button>> frames;
    };
    // The expected values read down, held, up. Held is the state at the end of the frame, so a
    // press and release within one frame gives down and up without held, while a release followed
    // by a press sets all three.
    const std::vector<Case> cases = {
        {"press, hold, release",
         {{{InputEvent::PointerDown(kA)}, {true, true, false}},
          {{}, {false, true, false}},
          {{InputEvent::PointerMove(kB)}, {false, true, false}},
          {{InputEvent::PointerUp(kB)}, {false, false, true}},
          {{}, {false, false, false}}}},
        {"press and release within one frame",
         {{{InputEvent::PointerDown(kA), InputEvent::PointerUp(kA)}, {true, false, true}},
          {{}, {false, false, false}}}},
        {"release and press again within one frame",
         {{{InputEvent::PointerDown(kA)}, {true, true, false}},
          {{InputEvent::PointerUp(kA), InputEvent::PointerDown(kB)}, {true, true, true}},
          {{}, {false, true, false}}}},
        {"a second down while held and an up while released are no edges",
         {{{InputEvent::PointerUp(kA)}, {false, false, false}},
          {{InputEvent::PointerDown(kA)}, {true, true, false}},
          {{InputEvent::PointerDown(kB)}, {false, true, false}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectButtonFrames(c.frames);
    }
}

TEST(InputAccumulator, OnlyThePrimaryButtonIsTracked) {
    engine::InputAccumulator acc;
    acc.Add(InputEvent::PointerDown(kA));
    const InputState& s = acc.BuildFrame();
    EXPECT_TRUE(s.GetMouseButtonDown(0));
    // Other buttons, even a negative number, answer false instead of throwing, although button 0
    // is down at that moment.
    for (int button : {1, 2, -1}) {
        EXPECT_FALSE(s.GetMouseButtonDown(button));
        EXPECT_FALSE(s.GetMouseButton(button));
    }
}

TEST(InputAccumulator, PointerPositionIsTheLastOneAndStaysPut) {
    engine::InputAccumulator acc;
    // Before the first event the pointer is at the origin.
    EXPECT_EQ(acc.BuildFrame().MousePosition(), Vec2(0.0f));
    acc.Add(InputEvent::PointerMove(kA));
    acc.Add(InputEvent::PointerMove(kB));
    EXPECT_EQ(acc.BuildFrame().MousePosition(), kB);
    // A frame without events keeps the last position instead of going back to the origin.
    EXPECT_EQ(acc.BuildFrame().MousePosition(), kB);
}

TEST(InputAccumulator, WheelAxisSumsTheFrameAndResets) {
    engine::InputAccumulator acc;
    acc.Add(InputEvent::Wheel(1.0f));
    acc.Add(InputEvent::Wheel(2.0f));
    acc.Add(InputEvent::Wheel(-0.5f));
    const InputState& s = acc.BuildFrame();
    // The notches add up before scaling: 1 + 2 - 0.5 = 2.5.
    EXPECT_FLOAT_EQ(s.GetAxis("Mouse ScrollWheel"), 2.5f * engine::kScrollWheelAxisPerNotch);
    EXPECT_EQ(s.GetAxis("Mouse X"), 0.0f);
    // Axis names are case-sensitive, and a name that is not known reads as 0 instead of failing.
    EXPECT_EQ(s.GetAxis("mouse scrollwheel"), 0.0f);
    EXPECT_EQ(s.GetAxis(""), 0.0f);
    // Without new wheel events the next frame starts from 0 again.
    EXPECT_EQ(acc.BuildFrame().GetAxis(engine::kScrollWheelAxis), 0.0f);
}

TEST(InputAccumulator, TouchPhasesAndDeltasFollowTheFrames) {
    engine::InputAccumulator acc;
    struct Step {
        std::vector<InputEvent> events;
        std::vector<Touch> expected;
    };
    // Each touch reads id, position, delta, phase. The delta spans the whole frame, not the last
    // event: from (10, 10) through (14, 13) to (15, 12) it is (5, 2). Touches that ended or were
    // cancelled are listed in that frame and gone in the next.
    const std::vector<Step> steps = {
        {{InputEvent::TouchBegin(7, {10, 10})}, {{7, {10, 10}, {0, 0}, TouchPhase::Began}}},
        {{InputEvent::TouchMove(7, {14, 13}), InputEvent::TouchMove(7, {15, 12})},
         {{7, {15, 12}, {5, 2}, TouchPhase::Moved}}},
        {{}, {{7, {15, 12}, {0, 0}, TouchPhase::Stationary}}},
        // A second finger lands and moves in the same frame: still Began, measured from where it landed.
        {{InputEvent::TouchBegin(3, {50, 50}), InputEvent::TouchMove(3, {53, 54})},
         {{7, {15, 12}, {0, 0}, TouchPhase::Stationary}, {3, {53, 54}, {3, 4}, TouchPhase::Began}}},
        {{InputEvent::TouchEnd(7, {16, 12}), InputEvent::TouchCancel(3, {53, 50})},
         {{7, {16, 12}, {1, 0}, TouchPhase::Ended}, {3, {53, 50}, {0, -4}, TouchPhase::Canceled}}},
        {{}, {}},
        // A tap shorter than a frame still shows up, as Ended.
        {{InputEvent::TouchBegin(7, {1, 1}), InputEvent::TouchEnd(7, {2, 1})},
         {{7, {2, 1}, {1, 0}, TouchPhase::Ended}}},
        // A finger id may come back in the frame its previous touch ended.
        {{InputEvent::TouchBegin(7, {5, 5}), InputEvent::TouchEnd(7, {5, 5}),
          InputEvent::TouchBegin(7, {9, 9})},
         {{7, {5, 5}, {0, 0}, TouchPhase::Ended}, {7, {9, 9}, {0, 0}, TouchPhase::Began}}},
        {{}, {{7, {9, 9}, {0, 0}, TouchPhase::Stationary}}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        for (const InputEvent& e : steps[i].events) {
            acc.Add(e);
        }
        const InputState& s = acc.BuildFrame();
        std::vector<Touch> touches;
        touches.reserve(static_cast<std::size_t>(s.TouchCount()));
        for (int t = 0; t < s.TouchCount(); ++t) {
            // Collects the list first, so that one comparison checks the number of touches, their
            // order and every field.
            touches.push_back(s.GetTouch(t));
        }
        EXPECT_EQ(touches, steps[i].expected);
    }
}

TEST(InputAccumulator, FirstTouchDrivesThePrimaryPointer) {
    engine::InputAccumulator acc;
    acc.Add(InputEvent::TouchBegin(1, kA));
    const InputState& s0 = acc.BuildFrame();
    // A touch landing counts as a press of the primary button at the place it landed.
    EXPECT_EQ(ButtonOf(s0), (Button{true, true, false}));
    EXPECT_EQ(s0.MousePosition(), kA);

    // A second finger is a touch, not the pointer.
    acc.Add(InputEvent::TouchBegin(2, {900, 900}));
    acc.Add(InputEvent::TouchMove(2, {950, 950}));
    acc.Add(InputEvent::TouchMove(1, kB));
    const InputState& s1 = acc.BuildFrame();
    // Finger 1 merely moved, and the landing of finger 2 must not read as a second press.
    EXPECT_EQ(ButtonOf(s1), (Button{false, true, false}));
    EXPECT_EQ(s1.MousePosition(), kB);
    EXPECT_EQ(s1.TouchCount(), 2);

    // Lifting the first finger releases; the finger still down does not take over with a new press.
    acc.Add(InputEvent::TouchEnd(1, kB));
    // Finger 2 moves while no touch holds the pointer, which must still stay where finger 1 was
    // lifted.
    acc.Add(InputEvent::TouchMove(2, {960, 960}));
    const InputState& s2 = acc.BuildFrame();
    EXPECT_EQ(ButtonOf(s2), (Button{false, false, true}));
    EXPECT_EQ(s2.MousePosition(), kB);
    // Finger 2 is still down, yet the button stays released in the following frame too.
    EXPECT_EQ(ButtonOf(acc.BuildFrame()), (Button{false, false, false}));

    // The next finger to land, with none holding the pointer, presses again.
    acc.Add(InputEvent::TouchBegin(3, {300, 300}));
    const InputState& s3 = acc.BuildFrame();
    EXPECT_EQ(ButtonOf(s3), (Button{true, true, false}));
    EXPECT_EQ(s3.MousePosition(), Vec2(300, 300));

    // A cancelled primary touch releases too, or a drag would wait for its release forever.
    acc.Add(InputEvent::TouchCancel(3, {310, 300}));
    const InputState& s4 = acc.BuildFrame();
    EXPECT_EQ(ButtonOf(s4), (Button{false, false, true}));
    // The place given with the cancel still counts as the last pointer position.
    EXPECT_EQ(s4.MousePosition(), Vec2(310, 300));
}

TEST(InputAccumulator, IgnoresEventsThatCannotApply) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    engine::InputAccumulator acc;
    acc.Add(InputEvent::TouchMove(4, kA));  // never began
    acc.Add(InputEvent::TouchEnd(4, kA));
    // One coordinate that is not a number spoils the whole event; the valid 1 in y is not taken
    // over either.
    acc.Add(InputEvent::PointerMove({nan, 1.0f}));
    // An infinite amount would swamp every other notch in the frame's sum, so it is dropped.
    acc.Add(InputEvent::Wheel(std::numeric_limits<float>::infinity()));
    const InputState& s0 = acc.BuildFrame();
    EXPECT_EQ(s0.TouchCount(), 0);
    EXPECT_EQ(s0.MousePosition(), Vec2(0.0f));
    EXPECT_EQ(s0.GetAxis(engine::kScrollWheelAxis), 0.0f);
    EXPECT_EQ(ButtonOf(s0), (Button{false, false, false}));

    // A second begin of a finger that is down (its end got lost) does not invent a second finger.
    acc.Add(InputEvent::TouchBegin(1, kA));
    // The second begin moves the existing touch to kB, and the pointer it holds goes along.
    acc.Add(InputEvent::TouchBegin(1, kB));
    const InputState& s1 = acc.BuildFrame();
    ASSERT_EQ(s1.TouchCount(), 1);
    EXPECT_EQ(s1.GetTouch(0).position, kB);
    EXPECT_EQ(s1.MousePosition(), kB);

    // While a touch holds the pointer, emulated mouse events neither move nor release it.
    acc.Add(InputEvent::PointerMove({1, 1}));
    // Were this release taken, the button would drop while the finger is still on the screen.
    acc.Add(InputEvent::PointerUp({1, 1}));
    const InputState& s2 = acc.BuildFrame();
    EXPECT_EQ(ButtonOf(s2), (Button{false, true, false}));
    EXPECT_EQ(s2.MousePosition(), kB);
}

TEST(InputAccumulator, GetTouchOutsideTheListThrows) {
    engine::InputAccumulator acc;
    acc.Add(InputEvent::TouchBegin(1, kA));
    const InputState& s = acc.BuildFrame();
    // With a single touch, 0 is the only valid index; 1 and -1 lie directly on either side of it.
    EXPECT_NO_THROW(s.GetTouch(0));
    EXPECT_THROW(s.GetTouch(1), std::out_of_range);
    EXPECT_THROW(s.GetTouch(-1), std::out_of_range);
}

}  // namespace
