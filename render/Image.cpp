/*
 * Captures the GL framebuffer as a picture, looks up its pixels and saves it as a PNG.
 * ReadFramebuffer turns the rows over once, so WritePng can hand the bytes on as they are, while
 * At turns its y round on each lookup.
 */
#include "render/Image.h"

#include <cstring>
#include <stdexcept>

#include <stb_image_write.h>

#include "render/GL.h"

namespace render {

Rgba Image::At(int x, int yFromBottom) const {
    if (x < 0 || yFromBottom < 0 || x >= width || yFromBottom >= height) {
        throw std::out_of_range("Image::At(" + std::to_string(x) + ", " + std::to_string(yFromBottom) +
                                ") outside " + std::to_string(width) + " x " + std::to_string(height));
    }
    // In a picture 4 rows high, yFromBottom 0 is stored row 3 and yFromBottom 3 is stored row 0.
    const std::size_t row = static_cast<std::size_t>(height - 1 - yFromBottom);
    const std::size_t i = (row * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return Rgba{rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

Image ReadFramebuffer(int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(stride * static_cast<std::size_t>(height));
    // Rows are read without padding, which is what `stride` counts on. The setting stays in the
    // context afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL hands rows from the bottom up; pictures are stored from the top down.
    image.rgba.resize(bottomUp.size());
    for (int y = 0; y < height; ++y) {
        std::memcpy(&image.rgba[static_cast<std::size_t>(y) * stride],
                    &bottomUp[static_cast<std::size_t>(height - 1 - y) * stride], stride);
    }
    // The screen is opaque whatever alpha the blending left in the framebuffer.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) {
        image.rgba[i] = 255;
    }
    return image;
}

bool WritePng(const std::string& path, const Image& image) {
    // The PNG writer gets a bare pointer and relies on the sizes, so a buffer that is too short
    // would be read past its end.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        return false;
    }
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) !=
           0;
}

}  // namespace render
