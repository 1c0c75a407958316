/*
 * Checks that the static input queries answer from the frame bound to them, and give neutral
 * values when none is bound.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include "engine/input/InputAccumulator.h"

namespace {

TEST(Input, ReportsTheBoundFrameAndNoInputWithoutOne) {
    engine::InputAccumulator acc;
    acc.Add(engine::InputEvent::TouchBegin(1, {40, 50}));
    acc.Add(engine::InputEvent::Wheel(1));

    engine::Input::Bind(&acc.BuildFrame());
    // No mouse event was added: the touch alone presses button 0 and sets the mouse position.
    EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
    EXPECT_TRUE(engine::Input::GetMouseButton(0));
    EXPECT_EQ(engine::Input::MousePosition(), engine::Vec2(40, 50));
    EXPECT_EQ(engine::Input::TouchCount(), 1);
    EXPECT_EQ(engine::Input::GetTouch(0).fingerId, 1);
    EXPECT_GT(engine::Input::GetAxis("Mouse ScrollWheel"), 0.0f);

    // Unbinding also keeps the static state from pointing at this test's frame after it ends.
    engine::Input::Bind(nullptr);
    EXPECT_FALSE(engine::Input::GetMouseButtonDown(0));
    EXPECT_FALSE(engine::Input::GetMouseButton(0));
    EXPECT_FALSE(engine::Input::GetMouseButtonUp(0));
    EXPECT_EQ(engine::Input::MousePosition(), engine::Vec2(0, 0));
    EXPECT_EQ(engine::Input::TouchCount(), 0);
    EXPECT_EQ(engine::Input::GetAxis("Mouse ScrollWheel"), 0.0f);
}

}  // namespace
