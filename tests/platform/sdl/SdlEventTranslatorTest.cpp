/*
 * Feeds hand-built SDL events to SdlEventTranslator and compares the engine input events that come
 * out, without opening a window. Mouse, Finger and Wheel fill in the SDL structures, and Translate
 * returns the output of a single call, so a size of 1 means the event was passed on and 0 that it
 * was dropped. Tests that check exact positions call SetSizes first, since the result depends on
 * the window and drawable sizes. The translator remembers active fingers between calls, so the
 * steps of the finger test depend on their order.
 */
#include <gtest/gtest.h>

#include <vector>

#include <SDL.h>

#include "platform/sdl/SdlEventTranslator.h"

namespace {

using engine::InputEvent;
using engine::InputEventType;
using engine::Vec2;
using platform::SdlEventTranslator;

// SDL_Event is a union, so the type decides which member may be filled; motion and button events
// have different layouts. An SDL_TOUCH_MOUSEID in which marks a mouse event that SDL made up from
// a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
    }
    return e;
}

// Finger positions are fractions of the window from 0 to 1, measured from the top left, unlike the
// whole window units of the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Wheel(int y, float preciseY, Uint32 direction = SDL_MOUSEWHEEL_NORMAL, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    e.wheel.preciseY = preciseY;
    e.wheel.direction = direction;
    e.wheel.which = which;
    return e;
}

std::vector<InputEvent> Translate(SdlEventTranslator& t, const SDL_Event& e) {
    std::vector<InputEvent> out;
    t.Translate(e, out);
    return out;
}

TEST(SdlEventTranslator, MouseGoesFromTopLeftWindowUnitsToBottomLeftPixels) {
    SdlEventTranslator t;
    t.SetSizes(540, 960, 540, 960);
    struct Case {
        SDL_Event event;
        InputEvent expected;
    };
    // The vertical axis flips as height - 1 - y. With a height of 960, y = 0 becomes 959, 959
    // becomes 0 and 200 becomes 759.
    const Case cases[] = {
        {Mouse(SDL_MOUSEBUTTONDOWN, 0, 0), InputEvent::PointerDown(Vec2(0, 959))},
        {Mouse(SDL_MOUSEMOTION, 539, 959), InputEvent::PointerMove(Vec2(539, 0))},
        {Mouse(SDL_MOUSEBUTTONUP, 100, 200), InputEvent::PointerUp(Vec2(100, 759))},
    };
    for (const Case& c : cases) {
        const auto out = Translate(t, c.event);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0], c.expected);
    }

    // A high-density screen: the drawable has twice the window's units.
    t.SetSizes(540, 960, 1080, 1920);
    // Both coordinates double, 270 to 540 and 480 to 960, and the flip then uses the drawable's
    // height: 1919 - 960 = 959.
    const auto out = Translate(t, Mouse(SDL_MOUSEBUTTONDOWN, 270, 480));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].position, Vec2(540, 1919 - 960));
}

TEST(SdlEventTranslator, OnlyTheLeftButtonAndRealMiceCount) {
    SdlEventTranslator t;
    t.SetSizes(100, 100, 100, 100);
    EXPECT_TRUE(Translate(t, Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT)).empty());
    // SDL can report one touch both as a finger and as a mouse. Dropping the mouse copy keeps a
    // tap from counting twice.
    EXPECT_TRUE(Translate(t, Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)).empty());
    EXPECT_TRUE(Translate(t, Mouse(SDL_MOUSEMOTION, 5, 5, 0, SDL_TOUCH_MOUSEID)).empty());
    EXPECT_TRUE(Translate(t, Wheel(1, 1.0f, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID)).empty());
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    EXPECT_TRUE(Translate(t, key).empty());
}

TEST(SdlEventTranslator, WheelNotchesArePositiveAwayFromTheUser) {
    SdlEventTranslator t;
    struct Case {
        SDL_Event event;
        float notches;
    };
    // A nonzero precise value is enough even when the whole count is 0. When it is 0 the whole
    // count is used, and the flipped direction changes the sign.
    const Case cases[] = {
        {Wheel(1, 1.0f), 1.0f},
        {Wheel(-2, -2.0f), -2.0f},
        {Wheel(0, 0.25f), 0.25f},                         // a smooth wheel's fraction
        {Wheel(1, 0.0f), 1.0f},                           // a driver without the precise value
        {Wheel(1, 1.0f, SDL_MOUSEWHEEL_FLIPPED), -1.0f},  // "natural" scrolling turned back
    };
    for (const Case& c : cases) {
        const auto out = Translate(t, c.event);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].type, InputEventType::Wheel);
        EXPECT_FLOAT_EQ(out[0].wheelNotches, c.notches);
    }
    // With both amounts at zero there is no movement to report, so no event comes out.
    EXPECT_TRUE(Translate(t, Wheel(0, 0.0f)).empty());
}

TEST(SdlEventTranslator, FingersGetSmallStableIdsAndPixelPositions) {
    SdlEventTranslator t;
    t.SetSizes(540, 960, 1080, 1920);
    // Uses EXPECT and a default event for the empty case because ASSERT returns without a value,
    // which a lambda returning an InputEvent cannot do.
    auto one = [&](const SDL_Event& e) {
        const auto out = Translate(t, e);
        EXPECT_EQ(out.size(), 1u);
        return out.empty() ? InputEvent{} : out[0];
    };
    // Fractions scale by the full drawable size and the flip has no minus one, unlike the mouse: x
    // = 0.25 * 1080 = 270 and y = 1920 - 0.25 * 1920 = 1440. A finger at the very top therefore
    // gives 1920.
    EXPECT_EQ(one(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f)), InputEvent::TouchBegin(0, Vec2(270, 1440)));
    EXPECT_EQ(one(Finger(SDL_FINGERDOWN, 42, 1.0f, 1.0f)), InputEvent::TouchBegin(1, Vec2(1080, 0)));
    // The same finger number on another touch device is another finger.
    EXPECT_EQ(one(Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f, 2)).touchId, 2);
    EXPECT_EQ(one(Finger(SDL_FINGERMOTION, 9001, 0.5f, 0.0f)), InputEvent::TouchMove(0, Vec2(540, 1920)));
    EXPECT_EQ(one(Finger(SDL_FINGERUP, 9001, 0.5f, 0.0f)), InputEvent::TouchEnd(0, Vec2(540, 1920)));
    // Three fingers began and one ended. Ids 1 and 2 stay taken, which leaves 0 as the lowest free
    // id for the next finger.
    EXPECT_EQ(t.ActiveFingers(), 2u);
    // The lowest free id is used again.
    EXPECT_EQ(one(Finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f)).touchId, 0);
    // This is finger 42 on device 1, which kept id 1 throughout, although another finger ended and
    // a new one took id 0 in between.
    EXPECT_EQ(one(Finger(SDL_FINGERUP, 42, 0.0f, 0.0f)).touchId, 1);

    // Fingers never seen to begin are dropped.
    EXPECT_TRUE(Translate(t, Finger(SDL_FINGERMOTION, 5, 0.5f, 0.5f)).empty());
    EXPECT_TRUE(Translate(t, Finger(SDL_FINGERUP, 5, 0.5f, 0.5f)).empty());
}

TEST(SdlEventTranslator, AnEmptyWindowSizeDoesNotDivideByZero) {
    SdlEventTranslator t;
    t.SetSizes(0, 0, 0, 0);
    // Only finite coordinates are required here; which position an empty window gives is left
    // open.
    const auto out = Translate(t, Mouse(SDL_MOUSEMOTION, 3, 4));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(std::isfinite(out[0].position.x));
    EXPECT_TRUE(std::isfinite(out[0].position.y));
}

}  // namespace
