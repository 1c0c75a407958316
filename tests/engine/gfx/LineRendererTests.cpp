/*
 * Sets and reads the points of a LineRenderer, checking how a changed count fills or cuts the list
 * and which indices are refused.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Scene.h"
#include "engine/gfx/LineRenderer.h"

namespace {

using engine::Vec3;

TEST(LineRenderer, PositionCountGrowsWithOriginsAndShrinksFromTheEnd) {
    engine::Scene scene;
    auto* line = scene.CreateGameObject("Line")->AddComponent<engine::LineRenderer>();
    line->SetPositionCount(3);
    line->SetPosition(0, Vec3(1, 1, 1));
    line->SetPosition(2, Vec3(3, 1, 3));
    EXPECT_EQ(line->PositionCount(), 3);
    // Point 1 was never set, so it shows the value that growing gives to new points.
    EXPECT_EQ(line->GetPosition(1), Vec3(0.0f));
    EXPECT_EQ(line->GetPosition(2), Vec3(3, 1, 3));

    line->SetPositionCount(1);
    EXPECT_EQ(line->PositionCount(), 1);
    EXPECT_EQ(line->GetPosition(0), Vec3(1, 1, 1));
    // A negative count is taken as zero.
    line->SetPositionCount(-2);
    EXPECT_EQ(line->PositionCount(), 0);
}

TEST(LineRenderer, IndicesOutsideThePointsThrow) {
    engine::Scene scene;
    auto* line = scene.CreateGameObject("Line")->AddComponent<engine::LineRenderer>();
    line->SetPositionCount(2);
    // Two points make 0 and 1 valid; -1 and 2 are the nearest indices outside.
    for (int index : {-1, 2, 100}) {
        EXPECT_THROW(line->SetPosition(index, Vec3(0.0f)), std::out_of_range) << index;
        EXPECT_THROW((void)line->GetPosition(index), std::out_of_range) << index;
    }
}

}  // namespace
