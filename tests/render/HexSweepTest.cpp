#include <gtest/gtest.h>

#include "render/HexSweep.h"
#include "render/ProceduralMeshes.h"

namespace {

using engine::Vec2;
using render::SweepSecondWeight;

// Points across the whole hexagon: its corners and centre.
std::vector<Vec2> HexPoints(float radius) {
    std::vector<Vec2> points{Vec2(0.0f)};
    for (const auto& c : render::HexCorners(radius, 0.0f)) {
        points.emplace_back(c.x, c.z);
    }
    return points;
}

TEST(HexSweep, FourIsAllFirstColourAndMinusFourAllSecond) {
    for (float rotation : {-30.0f, 0.0f, 45.0f, 137.0f, 330.0f}) {
        for (const Vec2& p : HexPoints(2.5f)) {
            EXPECT_EQ(SweepSecondWeight(p, 2.5f, 4.0f, rotation), 0.0f) << rotation;
            EXPECT_EQ(SweepSecondWeight(p, 2.5f, 10.0f, rotation), 0.0f) << rotation;
            EXPECT_EQ(SweepSecondWeight(p, 2.5f, -4.0f, rotation), 1.0f) << rotation;
        }
    }
    EXPECT_EQ(render::kDefaultSweepThreshold, 4.0f);
}

TEST(HexSweep, TheNewColourEntersFromTheSideTheChangeCameFrom) {
    // rotation + 30 is the yaw the change travels along; the side it comes from turns first.
    struct Case {
        float rotation;
        Vec2 from;  // (x, z) on the side the change enters
    };
    const Case cases[] = {
        {-30.0f, Vec2(0, -1)},  // travels +z: enters at -z
        {60.0f, Vec2(-1, 0)},   // travels +x: enters at -x
        {150.0f, Vec2(0, 1)},   // travels -z
        {240.0f, Vec2(1, 0)},   // travels -x
        {0.0f, Vec2(-0.5f, -0.8660254f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        EXPECT_EQ(SweepSecondWeight(c.from * 0.6f, 1.0f, 0.0f, c.rotation), 1.0f);
        EXPECT_EQ(SweepSecondWeight(-c.from * 0.6f, 1.0f, 0.0f, c.rotation), 0.0f);
        // Part way: only the entering side has turned.
        EXPECT_EQ(SweepSecondWeight(c.from * 0.9f, 1.0f, 2.0f, c.rotation), 1.0f);
        EXPECT_EQ(SweepSecondWeight(Vec2(0.0f), 1.0f, 2.0f, c.rotation), 0.0f);
    }
}

TEST(HexSweep, TheBorderMovesSteadilyWithTheThreshold) {
    float previous = 0.0f;
    for (float t = 4.0f; t >= -4.0f; t -= 0.5f) {
        const float w = SweepSecondWeight(Vec2(0.3f, 0.0f), 1.0f, t, 60.0f);
        EXPECT_GE(w, previous) << t;
        previous = w;
    }
    EXPECT_EQ(previous, 1.0f);
}

}  // namespace
