// The mip levels the renderer makes on the CPU: sized as GL sizes them, each texel the mean of the four
// above.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "render/Mipmaps.h"

namespace {

using Texels = std::vector<std::uint8_t>;

TEST(Mipmaps, EachTexelIsTheRoundedMeanOfTheFourAboveAndOddEdgesAreLeftOut) {
    struct Case {
        int width, height, channels;
        Texels above;
        Texels expected;
    };
    const Case cases[] = {
        // Means round to nearest: (0 + 1 + 1 + 1) / 4 = 0.75 -> 1, (10 + 20 + 30 + 41) / 4 = 25.25 -> 25.
        {4, 2, 1, {0, 1, 10, 20, 1, 1, 30, 41}, {1, 25}},
        // Odd width: the last column does not take part (3 x 2 -> 1 x 1).
        {3, 2, 1, {100, 200, 255, 100, 200, 255}, {150}},
        // A side of 1 stays 1 and pairs along the other side only.
        {4, 1, 1, {0, 255, 10, 20}, {128, 15}},
        {1, 1, 1, {77}, {77}},
        // Channels are averaged apart: opaque red beside transparent blue.
        {2, 1, 4, {255, 0, 0, 255, 0, 0, 255, 0}, {128, 0, 128, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << "x" << c.channels);
        EXPECT_EQ(render::HalveTexels(c.above, c.width, c.height, c.channels), c.expected);
    }
    EXPECT_THROW(render::HalveTexels(Texels(5), 2, 2, 1), std::invalid_argument);
}

// A chain that stops short of 1 x 1 leaves a mipmapped texture incomplete, and GL then samples it as black.
TEST(Mipmaps, SmallerLevelsGoDownToOneByOneEachHalvingTheOneAbove) {
    Texels top(5 * 3 * 2);
    for (std::size_t i = 0; i < top.size(); ++i) {
        top[i] = static_cast<std::uint8_t>(i * 7);
    }
    const std::vector<Texels> levels = render::SmallerMipLevels(top, 5, 3, 2);
    // 5 x 3 -> 2 x 1 -> 1 x 1.
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0], render::HalveTexels(top, 5, 3, 2));
    EXPECT_EQ(levels[1], render::HalveTexels(levels[0], 2, 1, 2));
    EXPECT_TRUE(render::SmallerMipLevels(Texels{9}, 1, 1, 1).empty());
}

}  // namespace
