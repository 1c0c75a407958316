/*
 * Feeds hand-made browser mouse, touch and wheel values to the web's translator and checks the
 * engine events that come out. The translator keeps state between calls, namely which fingers are
 * down, the ids they were given and whether the mouse is held, so within a test the order of calls
 * matters. The helpers return the events of one call only, while the state stays in the translator
 * passed to them. Unusable input is expected to give no event, and a broken canvas size to give
 * finite positions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/web/WebEventTranslator.h"

namespace {

using engine::InputEvent;
using engine::InputEventType;
using engine::Vec2;
using platform::WebEventTranslator;
using platform::WebMouseKind;
using platform::WebTouchKind;
using platform::WebTouchPoint;
using platform::WebWheelMode;

// A phone: 390 x 844 CSS pixels at device pixel ratio 2.
WebEventTranslator Phone() {
    WebEventTranslator t;
    t.SetSizes(390, 844, 780, 1688);
    return t;
}

// Touch positions go through the fraction of the canvas, as the desktop's do, so they may be off by float
// rounding.
void ExpectEvent(const InputEvent& got, const InputEvent& expected) {
    // Wheel notches are not compared here; the wheel test checks them itself.
    EXPECT_EQ(got.type, expected.type);
    EXPECT_EQ(got.touchId, expected.touchId);
    EXPECT_NEAR(got.position.x, expected.position.x, 1e-3f);
    EXPECT_NEAR(got.position.y, expected.position.y, 1e-3f);
}

// The output starts empty on every call, so a size of 1 means that this very call gave one event.
std::vector<InputEvent> Touch(WebEventTranslator& t, WebTouchKind kind, std::vector<WebTouchPoint> points) {
    std::vector<InputEvent> out;
    t.Touch(kind, points, out);
    return out;
}

std::vector<InputEvent> Mouse(WebEventTranslator& t, WebMouseKind kind, double x, double y, int button = 0) {
    std::vector<InputEvent> out;
    t.Mouse(kind, button, x, y, out);
    return out;
}

// Mouse and touch flip y differently. The mouse names a pixel, so y = 200 becomes 1687 - 400 =
// 1287 and the top row is 1687; a touch is a point on the canvas, so its top edge is 1688 and y =
// 422 becomes 1688 - 844 = 844.
TEST(WebEventTranslator, CssPixelsFromTheTopLeftBecomeCanvasPixelsFromTheBottomLeft) {
    WebEventTranslator t = Phone();
    struct Case {
        std::vector<InputEvent> got;
        InputEvent expected;
    };
    // The entries run in the order written, on one translator: the start of finger 5 has to
    // precede its move and end, or those would be dropped.
    const Case cases[] = {
        {Mouse(t, WebMouseKind::Down, 0, 0), InputEvent::PointerDown(Vec2(0, 1687))},
        {Mouse(t, WebMouseKind::Move, 389.5, 843.5), InputEvent::PointerMove(Vec2(779, 0))},
        {Mouse(t, WebMouseKind::Up, 100, 200), InputEvent::PointerUp(Vec2(200, 1287))},
        {Touch(t, WebTouchKind::Start, {{5, 0, 0, true}}), InputEvent::TouchBegin(0, Vec2(0, 1688))},
        {Touch(t, WebTouchKind::Move, {{5, 195, 422, true}}), InputEvent::TouchMove(0, Vec2(390, 844))},
        {Touch(t, WebTouchKind::End, {{5, 390, 844, true}}), InputEvent::TouchEnd(0, Vec2(780, 0))},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.got.size(), 1u);
        ExpectEvent(c.got[0], c.expected);
    }
}

// A move counts whatever button number comes with it, while presses and lifts of other buttons
// give nothing and leave the mouse not held. A position that is not a number drops even a move.
TEST(WebEventTranslator, OnlyTheLeftButtonPressesButEveryMoveCounts) {
    WebEventTranslator t = Phone();
    EXPECT_TRUE(Mouse(t, WebMouseKind::Down, 10, 10, 2).empty());  // right button
    EXPECT_TRUE(Mouse(t, WebMouseKind::Up, 10, 10, 1).empty());    // middle button
    EXPECT_EQ(Mouse(t, WebMouseKind::Move, 10, 10, 2).size(), 1u);
    EXPECT_FALSE(t.MouseHeld());
    EXPECT_TRUE(Mouse(t, WebMouseKind::Move, std::nan(""), 10).empty());
}

TEST(WebEventTranslator, BrowserTouchIdentifiersBecomeSmallStableIds) {
    WebEventTranslator t = Phone();
    // Browsers list every finger on the screen and flag the ones the event is about.
    const WebTouchPoint a{-77, 10, 10, true};
    // Beyond the 32-bit range, as the first finger's identifier is below zero: neither could serve
    // as an index or fit a small id directly.
    WebTouchPoint b{4000000000LL, 20, 20, true};
    auto out = Touch(t, WebTouchKind::Start, {a});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].touchId, 0);
    // The first finger is listed again but not flagged, so only the second gives an event. Its y
    // is 1688 - 2 * 20 = 1648.
    out = Touch(t, WebTouchKind::Start, {{a.identifier, a.x, a.y, false}, b});
    ASSERT_EQ(out.size(), 1u);
    ExpectEvent(out[0], InputEvent::TouchBegin(1, Vec2(40, 1648)));

    // The first finger lifts; the next new one takes the lowest free id.
    out = Touch(t, WebTouchKind::End, {a, {b.identifier, b.x, b.y, false}});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, InputEventType::TouchEnd);
    EXPECT_EQ(out[0].touchId, 0);
    // Id 0 is free again while the second finger still holds 1. That finger is missing from this
    // list, yet it stays active: only a flagged end or cancel removes it, so the count is 2.
    out = Touch(t, WebTouchKind::Start, {{12, 30, 30, true}});
    EXPECT_EQ(out.at(0).touchId, 0);
    EXPECT_EQ(t.ActiveTouches(), 2u);

    // Moves and ends of fingers never seen to start are dropped; a cancel ends a finger like an end.
    EXPECT_TRUE(Touch(t, WebTouchKind::Move, {{99, 1, 1, true}}).empty());
    EXPECT_TRUE(Touch(t, WebTouchKind::End, {{99, 1, 1, true}}).empty());
    // Moved without a move event, to show that a cancel reports the position it arrives with: 2 *
    // 50 = 100.
    b.x = 50;
    out = Touch(t, WebTouchKind::Cancel, {b});
    ASSERT_EQ(out.size(), 1u);
    ExpectEvent(out[0], InputEvent::TouchCancel(1, Vec2(100, 1648)));
    EXPECT_EQ(t.ActiveTouches(), 1u);
}

// One notch is 100 pixels, 3 lines or 1 page, and the sign turns over, since deltaY grows
// downwards: 250 pixels give -2.5. Fractions are kept and not rounded to whole notches.
TEST(WebEventTranslator, WheelDeltasBecomeNotchesAwayFromTheUser) {
    struct Case {
        double deltaY;
        WebWheelMode mode;
        float notches;
    };
    const Case cases[] = {
        {-100, WebWheelMode::Pixel, 1.0f},                                        // one notch up in Chromium
        {250, WebWheelMode::Pixel, -2.5f}, {3, WebWheelMode::Line, -1.0f},        // one notch down in Firefox
        {-1, WebWheelMode::Page, 1.0f},    {-12.5, WebWheelMode::Pixel, 0.125f},  // a touchpad's fraction
    };
    WebEventTranslator t = Phone();
    for (const Case& c : cases) {
        std::vector<InputEvent> out;
        t.Wheel(c.deltaY, c.mode, out);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].type, InputEventType::Wheel);
        EXPECT_FLOAT_EQ(out[0].wheelNotches, c.notches);
    }
    std::vector<InputEvent> out;
    // No movement, an infinite delta and a mode other than the three above each add nothing.
    t.Wheel(0.0, WebWheelMode::Pixel, out);
    t.Wheel(std::numeric_limits<double>::infinity(), WebWheelMode::Line, out);
    t.Wheel(5.0, static_cast<WebWheelMode>(7), out);
    EXPECT_TRUE(out.empty());
}

// Touches are cancelled, not ended, in the order of their ids, and the mouse is lifted last. Each
// is placed at its last known position: the first finger at (15, 10) gives (30, 1668), the mouse
// at (120, 100) gives (240, 1487).
TEST(WebEventTranslator, LosingTheFocusEndsWhatIsDownWhereItWasLastSeen) {
    WebEventTranslator t = Phone();
    std::vector<InputEvent> out;
    // With nothing down there is nothing to release.
    t.ReleaseAll(out);
    EXPECT_TRUE(out.empty());

    Touch(t, WebTouchKind::Start, {{1, 10, 10, true}, {2, 20, 20, true}});
    Touch(t, WebTouchKind::Move, {{1, 15, 10, true}, {2, 20, 20, false}});
    Mouse(t, WebMouseKind::Down, 100, 100);
    Mouse(t, WebMouseKind::Move, 120, 100);
    t.ReleaseAll(out);
    const std::vector<InputEvent> expected = {
        InputEvent::TouchCancel(0, Vec2(30, 1668)),
        InputEvent::TouchCancel(1, Vec2(40, 1648)),
        InputEvent::PointerUp(Vec2(240, 1487)),
    };
    ASSERT_EQ(out.size(), expected.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        ExpectEvent(out[i], expected[i]);
    }
    EXPECT_EQ(t.ActiveTouches(), 0u);
    EXPECT_FALSE(t.MouseHeld());
    // Ends arriving late are then dropped.
    EXPECT_TRUE(Touch(t, WebTouchKind::End, {{1, 15, 10, true}}).empty());
}

// Events must still arrive, one per call, and not be dropped. Their values are left open; they
// only have to be finite, as a division by a zero or NaN size would not be.
TEST(WebEventTranslator, AnEmptyOrBrokenCanvasSizeKeepsPositionsFinite) {
    for (double bad : {0.0, -5.0, std::nan("")}) {
        WebEventTranslator t;
        t.SetSizes(bad, bad, 0, -3);
        const auto out = Mouse(t, WebMouseKind::Move, 3, 4);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_TRUE(std::isfinite(out[0].position.x));
        EXPECT_TRUE(std::isfinite(out[0].position.y));
        const auto touch = Touch(t, WebTouchKind::Start, {{1, 3, 4, true}});
        ASSERT_EQ(touch.size(), 1u);
        EXPECT_TRUE(std::isfinite(touch[0].position.y));
    }
}

}  // namespace
