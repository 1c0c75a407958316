// One gesture gives one engine input on both platforms: each gesture is played as SDL events through the
// desktop's translation and as browser events through the web's, into an InputAccumulator each, and the two
// InputStates must agree frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/input/InputAccumulator.h"
#include "platform/sdl/SdlEventTranslator.h"
#include "platform/web/WebEventTranslator.h"

namespace {

using engine::InputAccumulator;
using engine::InputEvent;
using engine::InputState;
using platform::SdlEventTranslator;
using platform::WebEventTranslator;

// A phone-sized window: 390 x 844 points (CSS pixels), twice that in pixels.
constexpr int kWidth = 390;
// Points rather than pixels: both sides receive this size together with the pixel size of 1688, so
// a translated y can be anywhere up to 1688.
constexpr int kHeight = 844;
constexpr int kScale = 2;

// FingerCancel is the one action that the desktop cannot tell from another, as both FingerUp and
// FingerCancel become a lift there, while the browser side has a kind of its own for it.
enum class Act { FingerDown, FingerMove, FingerUp, FingerCancel, MouseDown, MouseMove, MouseUp, Wheel };

// One input action in window units from the top-left corner (whole units, as both platforms report the
// mouse).
struct Action {
    // The field order matters, because the helpers below and the mouse test fill an Action by
    // position; {Act::Wheel, 0, 0, 0, 1} is one notch at finger 0, point (0, 0).
    Act act;
    // The test's own number for a finger. SdlSide adds 100 and WebSide adds 7000, so the raw ids
    // differ and the two states can agree only if each translator maps them to ids of its own.
    int finger = 0;
    int x = 0;
    int y = 0;
    // Positive turns the wheel away from the user. SDL takes that sign as it is, while the
    // browser's deltaY has the opposite one.
    int wheelNotches = 0;
};

using Frames = std::vector<std::vector<Action>>;

Action Down(int finger, int x, int y) {
    return {Act::FingerDown, finger, x, y};
}
Action Move(int finger, int x, int y) {
    return {Act::FingerMove, finger, x, y};
}
Action Up(int finger, int x, int y) {
    return {Act::FingerUp, finger, x, y};
}

// Plays actions as the desktop receives them.
class SdlSide {
  public:
    // The same four sizes as on the web side. With different ones the positions would disagree for
    // reasons that have nothing to do with the gesture.
    SdlSide() { translator_.SetSizes(kWidth, kHeight, kWidth * kScale, kHeight * kScale); }

    void Play(const Action& a, InputAccumulator& into) {
        // Zeroed, so that fields which the cases below leave alone, such as the mouse's device id
        // and the wheel's direction, hold 0 instead of leftover memory.
        SDL_Event e{};
        switch (a.act) {
            case Act::FingerDown:
            case Act::FingerMove:
            case Act::FingerUp:
            case Act::FingerCancel:
                // SDL has no cancel: a finger taken away arrives as a lift.
                e.type = a.act == Act::FingerDown   ? SDL_FINGERDOWN
                         : a.act == Act::FingerMove ? SDL_FINGERMOTION
                                                    : SDL_FINGERUP;
                // Every finger belongs to one touch device, so fingers are told apart by fingerId
                // alone.
                e.tfinger.touchId = 3;
                e.tfinger.fingerId = 100 + a.finger;
                // SDL reports fingers as fractions of the window: x = 195 of 390 is sent as 0.5.
                // Mouse events below carry whole window units instead.
                e.tfinger.x = static_cast<float>(static_cast<double>(a.x) / kWidth);
                e.tfinger.y = static_cast<float>(static_cast<double>(a.y) / kHeight);
                break;
            case Act::MouseDown:
            case Act::MouseUp:
                e.type = a.act == Act::MouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                e.button.button = SDL_BUTTON_LEFT;
                e.button.x = a.x;
                e.button.y = a.y;
                break;
            case Act::MouseMove:
                e.type = SDL_MOUSEMOTION;
                e.motion.x = a.x;
                e.motion.y = a.y;
                break;
            case Act::Wheel:
                e.type = SDL_MOUSEWHEEL;
                // SDL has a whole and a fractional wheel field; both get the same value, so the
                // result does not depend on which of them is read.
                e.wheel.y = a.wheelNotches;
                e.wheel.preciseY = static_cast<float>(a.wheelNotches);
                break;
        }
        std::vector<InputEvent> out;
        translator_.Translate(e, out);
        for (const InputEvent& event : out) {
            into.Add(event);
        }
    }

  private:
    SdlEventTranslator translator_;
};

// Plays actions as the browser reports them: each touch event lists every finger on the screen, the changed
// ones flagged, and an ending finger is listed (flagged) once more; identifiers are the browser's own.
class WebSide {
  public:
    WebSide() { translator_.SetSizes(kWidth, kHeight, kWidth * kScale, kHeight * kScale); }

    void Play(const Action& a, InputAccumulator& into) {
        std::vector<InputEvent> out;
        switch (a.act) {
            case Act::FingerDown:
            case Act::FingerMove:
            case Act::FingerUp:
            case Act::FingerCancel: {
                // Finger 1 becomes 7001. The lookup below goes by this identifier, not by the
                // position in the list, which shifts when an earlier finger lifts.
                const std::int64_t identifier = 7000 + a.finger;
                auto it = std::find_if(down_.begin(), down_.end(), [&](const platform::WebTouchPoint& p) {
                    return p.identifier == identifier;
                });
                // A finger that is already listed is not added twice. After push_back the old
                // iterator is no longer valid, so it is set again to the new last element.
                if (a.act == Act::FingerDown && it == down_.end()) {
                    down_.push_back({identifier, 0, 0, false});
                    it = down_.end() - 1;
                }
                // The copy is taken before the erase below, so a lifting finger is still in the
                // event. With fingers 0 and 1 down, Up(1) sends 7000 unflagged and 7001 flagged,
                // and down_ then keeps 7000 only.
                std::vector<platform::WebTouchPoint> points = down_;
                for (platform::WebTouchPoint& p : points) {
                    // Only the copy is flagged. The entries in down_ stay unflagged, so an earlier
                    // change never shows up in a later event.
                    p.changed = p.identifier == identifier;
                    if (p.changed) {
                        p.x = a.x;
                        p.y = a.y;
                    }
                }
                // A move or lift of a finger that is not down finds nothing here; its event then
                // lists the other fingers with none flagged.
                if (it != down_.end()) {
                    // The position is remembered, because the next event about another finger
                    // lists this one where it was last. The erase comes last, since it ends the
                    // iterator's use.
                    it->x = a.x;
                    it->y = a.y;
                    if (a.act == Act::FingerUp || a.act == Act::FingerCancel) {
                        down_.erase(it);
                    }
                }
                const platform::WebTouchKind kind = a.act == Act::FingerDown   ? platform::WebTouchKind::Start
                                                    : a.act == Act::FingerMove ? platform::WebTouchKind::Move
                                                    : a.act == Act::FingerUp   ? platform::WebTouchKind::End
                                                                             : platform::WebTouchKind::Cancel;
                translator_.Touch(kind, points, out);
                break;
            }
            case Act::MouseDown:
                // Browsers number the left button 0, unlike SDL, where SDL_BUTTON_LEFT is 1.
                translator_.Mouse(platform::WebMouseKind::Down, 0, a.x, a.y, out);
                break;
            case Act::MouseMove:
                translator_.Mouse(platform::WebMouseKind::Move, 0, a.x, a.y, out);
                break;
            case Act::MouseUp:
                translator_.Mouse(platform::WebMouseKind::Up, 0, a.x, a.y, out);
                break;
            case Act::Wheel:
                // A browser's deltaY grows downwards, hence the minus: 2 notches away from the
                // user are sent as -200 pixels, at 100 pixels a notch.
                translator_.Wheel(-100.0 * a.wheelNotches, platform::WebWheelMode::Pixel, out);
                break;
        }
        for (const InputEvent& event : out) {
            into.Add(event);
        }
    }

  private:
    WebEventTranslator translator_;
    // The fingers on the screen between two calls, in the order they landed and at their last
    // positions.
    std::vector<platform::WebTouchPoint> down_;
};

// Puts a state into one line of text, so that a single comparison covers everything and a failure
// shows both states whole. The tests search for pieces such as "down=1 held=0 up=1" and "[1 phase
// 1", so the wording and order here are part of what they rely on.
std::string Describe(const InputState& s) {
    std::string text = "down=" + std::to_string(s.GetMouseButtonDown(0)) +
                       " held=" + std::to_string(s.GetMouseButton(0)) +
                       " up=" + std::to_string(s.GetMouseButtonUp(0)) + " pointer=(" +
                       std::to_string(s.MousePosition().x) + "," + std::to_string(s.MousePosition().y) +
                       ") wheel=" + std::to_string(s.GetAxis(engine::kScrollWheelAxis)) + " touches:";
    for (int i = 0; i < s.TouchCount(); ++i) {
        const engine::Touch t = s.GetTouch(i);
        text += " [" + std::to_string(t.fingerId) + " phase " + std::to_string(static_cast<int>(t.phase)) +
                " at (" + std::to_string(t.position.x) + "," + std::to_string(t.position.y) + ") moved (" +
                std::to_string(t.deltaPosition.x) + "," + std::to_string(t.deltaPosition.y) + ")]";
    }
    return text;
}

// Plays `frames` on both sides; returns the desktop's states for the caller's own checks.
std::vector<std::string> PlayBoth(const Frames& frames) {
    // New translators and accumulators for each call, so no finger or button is carried over from
    // another gesture.
    SdlSide sdl;
    WebSide web;
    InputAccumulator sdlInput;
    InputAccumulator webInput;
    std::vector<std::string> states;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        for (const Action& a : frames[f]) {
            sdl.Play(a, sdlInput);
            web.Play(a, webInput);
        }
        // Each side builds its frame once, after all of the frame's actions. An empty action list
        // still builds one, which is how a test lets time pass without input.
        const std::string desktop = Describe(sdlInput.BuildFrame());
        const std::string browser = Describe(webInput.BuildFrame());
        // EXPECT and not ASSERT: the run goes on after a mismatch, and the result has one entry
        // per frame, so callers can index it by frame number.
        EXPECT_EQ(desktop, browser) << "frame " << f;
        states.push_back(desktop);
    }
    return states;
}

// The quick tap must show both the press and the lift in frame 0 although the button is no longer
// held at its end. The slow tap lifts one unit to the right of its press, so the lift brings a new
// position too.
TEST(SameGesture, TapGivesOneClickOnBothPlatforms) {
    // Down and up within one frame (a quick tap), then a slower one over two frames.
    const auto states =
        PlayBoth({{Down(0, 120, 700), Up(0, 120, 700)}, {}, {Down(0, 200, 300)}, {Up(0, 201, 300)}, {}});
    EXPECT_NE(states[0].find("down=1 held=0 up=1"), std::string::npos) << states[0];
    EXPECT_NE(states[2].find("down=1 held=1 up=0"), std::string::npos) << states[2];
}

// The last move, i = 10, ends at (220, 490), exactly where the finger lifts two frames later.
// Frame 5 is the move with i = 5, to (135, 645).
TEST(SameGesture, DragMovesThePointerAndTheTouchAlike) {
    Frames frames = {{Down(0, 50, 800)}};
    for (int i = 1; i <= 10; ++i) {
        frames.push_back({Move(0, 50 + 17 * i, 800 - 31 * i)});
    }
    frames.push_back({});  // a frame without movement: the touch is stationary
    frames.push_back({Up(0, 220, 490)});
    frames.push_back({});
    const auto states = PlayBoth(frames);
    EXPECT_NE(states[5].find("phase 1"), std::string::npos) << states[5];  // Moved
}

// Frame 5 is the step with i = 4, where the second finger reaches (246, 432); it must be reported
// as moved under id 1, whatever raw identifier it came with.
TEST(SameGesture, PinchKeepsTwoFingersApartWithTheFirstAsThePointer) {
    Frames frames = {{Down(0, 180, 420)}, {Down(1, 210, 420)}};
    for (int i = 1; i <= 8; ++i) {
        frames.push_back({Move(0, 180 - 9 * i, 420 - 3 * i), Move(1, 210 + 9 * i, 420 + 3 * i)});
    }
    // The last move left this finger at (282, 444), so the lift itself covers 8 more units. After
    // it the first finger goes on alone.
    frames.push_back({Up(1, 290, 444)});
    frames.push_back({Move(0, 100, 400)});
    frames.push_back({Up(0, 100, 400)});
    const auto states = PlayBoth(frames);
    EXPECT_NE(states[5].find("[1 phase 1"), std::string::npos) << states[5];
}

// Two moves, and then two wheel turns, share a frame, so the sides must also agree on how several
// events of one kind combine. Agreement is the only check here; the returned states are not used.
TEST(SameGesture, MouseDragAndWheelAlike) {
    PlayBoth({{{Act::MouseMove, 0, 10, 10}},
              {{Act::MouseDown, 0, 10, 10}},
              {{Act::MouseMove, 0, 60, 90}, {Act::MouseMove, 0, 80, 120}},
              {{Act::MouseUp, 0, 80, 120}},
              {{Act::Wheel, 0, 0, 0, 1}, {Act::Wheel, 0, 0, 0, 2}},
              {{Act::Wheel, 0, 0, 0, -1}},
              {}});
}

}  // namespace
