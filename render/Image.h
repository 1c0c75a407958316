#pragma once
// An RGBA8 picture as the screen shows it: rows from the top down, as image files store them. Pixel lookups
// take engine screen coordinates (origin bottom-left, y up), so tests can ask for the pixel under a point
// the camera projected.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace render {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, top row first

    // Throws std::out_of_range outside the picture.
    Rgba At(int x, int yFromBottom) const;
};

// The default framebuffer's pixels from (0, 0) spanning width x height (needs a current context).
Image ReadFramebuffer(int width, int height);

// Writes a PNG file; false when the image is empty or malformed or the file cannot be written.
bool WritePng(const std::string& path, const Image& image);

}  // namespace render
