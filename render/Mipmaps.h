#pragma once
// Textures with their mip chain made on the CPU. A software GL (llvmpipe, SwiftShader) builds the chain of
// glGenerateMipmap with a blit whose shaders it compiles the first time: more than 100 ms of the desktop's
// start for the font atlas alone. Halving the atlas here costs a few milliseconds.
#include <cstdint>
#include <vector>

#include "render/GL.h"

namespace render {

// The next smaller mip level: each texel the rounded mean of the 2 x 2 texels above it (the last column or
// row of an odd size is left out, as GL sizes levels by floor(size / 2), never below 1). `texels` holds width
// x height texels of `channels` bytes, rows tightly packed.
std::vector<std::uint8_t> HalveTexels(const std::vector<std::uint8_t>& texels, int width, int height,
                                      int channels);

// The levels below `texels` (width x height texels of `channels` bytes), from level 1 down to 1 x 1; none for
// a texture of 1 x 1. Needs no GL context, so it can be made on any thread ahead of the upload.
std::vector<std::vector<std::uint8_t>> SmallerMipLevels(const std::vector<std::uint8_t>& texels, int width,
                                                        int height, int channels);

// Uploads every level of the bound GL_TEXTURE_2D down to 1 x 1, level 0 being `texels`. `format` is GL_RED
// (1 channel, stored GL_R8) or GL_RGBA (4 channels, stored GL_RGBA8).
void UploadMipmapped(GLenum format, int width, int height, const std::vector<std::uint8_t>& texels);
// The same with the smaller levels made beforehand (SmallerMipLevels of the same texels).
void UploadMipmapped(GLenum format, int width, int height, const std::vector<std::uint8_t>& texels,
                     const std::vector<std::vector<std::uint8_t>>& smaller);

}  // namespace render
