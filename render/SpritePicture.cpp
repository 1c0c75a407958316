/*
 * Turns a content path into pixels in steps that can each end the load: check the path, read the
 * whole file into memory, decode it, copy the result into an Image. A failing step returns through
 * the fail lambda, which fills in the reason if the caller gave a place for it.
 */
#include "render/SpritePicture.h"

#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include <stb_image.h>

#include "engine/scene_io/Assets.h"

namespace render {

std::optional<Image> LoadSpritePicture(std::string_view contentPath, std::string* why) {
    const auto fail = [why](std::string reason) -> std::optional<Image> {
        if (why != nullptr) {
            *why = std::move(reason);
        }
        return std::nullopt;
    };
    if (!engine::Assets::IsContentPath(contentPath)) {
        return fail("'" + std::string(contentPath) + "' is not a content path");
    }
    const std::filesystem::path file = engine::Assets::ContentRoot() / (std::string(contentPath) + ".png");
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return fail(file.string() + ": no such picture");
    }
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(stream),
                                           std::istreambuf_iterator<char>()};
    // stb takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return fail(file.string() + ": too large for a picture");
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 asks for RGBA whatever the file holds, so the copy below uses four bytes per
    // pixel even when channels reports 3.
    stbi_uc* pixels =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        return fail(file.string() + ": not a readable PNG (" + stbi_failure_reason() + ")");
    }
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.assign(pixels,
                      pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
    stbi_image_free(pixels);
    return image;
}

}  // namespace render
