/*
 * Makes the smaller levels of a texture by repeated halving and uploads them after the full-size
 * level. SmallerMipLevels calls HalveTexels on each level in turn; UploadMipmapped either makes
 * that list itself or takes one made earlier, and passes it to GL in order. The upload needs a
 * current GL context and a bound texture, the halving needs neither.
 */
#include "render/Mipmaps.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

namespace render {

std::vector<std::uint8_t> HalveTexels(const std::vector<std::uint8_t>& texels, int width, int height,
                                      int channels) {
    if (width < 1 || height < 1 || channels < 1 ||
        texels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                             static_cast<std::size_t>(channels)) {
        throw std::invalid_argument("HalveTexels: the texels do not match the size");
    }
    const int halfWidth = std::max(1, width / 2);
    const int halfHeight = std::max(1, height / 2);
    const auto at = [&](int x, int y, int c) {
        return static_cast<unsigned>(texels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                             static_cast<std::size_t>(x)) *
                                                static_cast<std::size_t>(channels) +
                                            static_cast<std::size_t>(c)]);
    };
    std::vector<std::uint8_t> half(static_cast<std::size_t>(halfWidth) *
                                   static_cast<std::size_t>(halfHeight) * static_cast<std::size_t>(channels));
    std::size_t out = 0;
    for (int y = 0; y < halfHeight; ++y) {
        // A side of 1 has no second texel to take.
        const int y0 = 2 * y;
        // With height 1, y0 and y1 are both 0 and the row counts twice, which leaves the mean
        // right.
        const int y1 = std::min(y0 + 1, height - 1);
        for (int x = 0; x < halfWidth; ++x) {
            const int x0 = 2 * x;
            const int x1 = std::min(x0 + 1, width - 1);
            for (int c = 0; c < channels; ++c) {
                // Adding 2 before dividing by 4 rounds to the nearest value: 0, 0, 1, 1 gives 4 /
                // 4 = 1. The sum can reach 1022, so it is formed in unsigned and not in a byte.
                half[out++] = static_cast<std::uint8_t>(
                    (at(x0, y0, c) + at(x1, y0, c) + at(x0, y1, c) + at(x1, y1, c) + 2) / 4);
            }
        }
    }
    return half;
}

std::vector<std::vector<std::uint8_t>> SmallerMipLevels(const std::vector<std::uint8_t>& texels, int width,
                                                        int height, int channels) {
    std::vector<std::vector<std::uint8_t>> levels;
    const std::vector<std::uint8_t>* above = &texels;
    // Each side stops at 1 while the other goes on: 8 x 2 gives 4 x 1, 2 x 1 and 1 x 1.
    while (width > 1 || height > 1) {
        levels.push_back(HalveTexels(*above, width, height, channels));
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        // Taken afresh after each push_back, since growing `levels` can move its elements.
        above = &levels.back();
    }
    return levels;
}

void UploadMipmapped(GLenum format, int width, int height, const std::vector<std::uint8_t>& texels) {
    UploadMipmapped(format, width, height, texels,
                    SmallerMipLevels(texels, width, height, format == GL_RED ? 1 : 4));
}

void UploadMipmapped(GLenum format, int width, int height, const std::vector<std::uint8_t>& texels,
                     const std::vector<std::vector<std::uint8_t>>& smaller) {
    const GLint internal = format == GL_RED ? GL_R8 : GL_RGBA8;
    // With GL's default alignment of 4, a one-channel level 2 texels wide would be read as if its
    // rows lay 4 bytes apart.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, format, GL_UNSIGNED_BYTE, texels.data());
    // smaller[0] is level 1. The list has to reach 1 x 1, or the texture is incomplete and cannot
    // be sampled with a mipmap filter.
    for (std::size_t mip = 0; mip < smaller.size(); ++mip) {
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(mip + 1), internal, width, height, 0, format,
                     GL_UNSIGNED_BYTE, smaller[mip].data());
    }
}

}  // namespace render
