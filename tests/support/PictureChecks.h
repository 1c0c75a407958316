#pragma once
// Reading a rendered picture as a player's eye does: relative luminance and contrast (WCAG 2.x), white text
// against what lies right behind its glyphs, how many pixels of a colour a part of the screen shows and where
// they lie.
// Points are engine screen pixels (origin bottom-left); pixels outside the picture count as nothing.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"
#include "render/Image.h"

namespace hexhold_test {

inline bool Inside(const render::Image& image, int x, int y) {
    return x >= 0 && y >= 0 && x < image.width && y < image.height;
}

inline float LinearChannel(std::uint8_t srgb) {
    const float c = static_cast<float>(srgb) / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

inline float Luminance(render::Rgba p) {
    return 0.2126f * LinearChannel(p.r) + 0.7152f * LinearChannel(p.g) + 0.0722f * LinearChannel(p.b);
}

inline float Contrast(float a, float b) {
    return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

// Sum of the channels' differences.
inline int Difference(render::Rgba a, render::Rgba b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

inline render::Rgba Hex(std::uint32_t rgb) {
    return render::Rgba{static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                        static_cast<std::uint8_t>(rgb), 255};
}

// Pixels inside `box` within `tolerance` of `colour`.
inline int PixelsNear(const render::Image& image, engine::UiRect box, render::Rgba colour, int tolerance) {
    int count = 0;
    for (int y = static_cast<int>(box.min.y); y < static_cast<int>(box.Max().y); ++y) {
        for (int x = static_cast<int>(box.min.x); x < static_cast<int>(box.Max().x); ++x) {
            if (Inside(image, x, y) && Difference(image.At(x, y), colour) <= tolerance) {
                ++count;
            }
        }
    }
    return count;
}

// The smallest box holding every pixel inside `box` within `tolerance` of `colour`; an empty box (size 0) at
// `box`'s corner when there is none.
inline engine::UiRect BoxOfColour(const render::Image& image, engine::UiRect box, render::Rgba colour,
                                  int tolerance) {
    engine::Vec2 lo(static_cast<float>(image.width), static_cast<float>(image.height));
    engine::Vec2 hi(0.0f);
    for (int y = static_cast<int>(box.min.y); y < static_cast<int>(box.Max().y); ++y) {
        for (int x = static_cast<int>(box.min.x); x < static_cast<int>(box.Max().x); ++x) {
            if (Inside(image, x, y) && Difference(image.At(x, y), colour) <= tolerance) {
                lo = glm::min(lo, engine::Vec2(static_cast<float>(x), static_cast<float>(y)));
                hi = glm::max(hi, engine::Vec2(static_cast<float>(x + 1), static_cast<float>(y + 1)));
            }
        }
    }
    if (hi.x <= lo.x) {
        return engine::UiRect{box.min, engine::Vec2(0.0f)};
    }
    return engine::UiRect{lo, hi - lo};
}

// White text around `centre` (within `half` pixels) against what is behind it: the glyphs are the near-white
// pixels; what lies three pixels beside a glyph pixel and is no glyph itself is behind it, and the median of
// that stands for the background, so the blended pixels along the glyphs' edges do not decide. 0 when no
// glyph shows there at all.
inline float WhiteTextContrast(const render::Image& image, engine::Vec2 centre, int half) {
    const auto glyph = [](render::Rgba p) { return p.r > 235 && p.g > 235 && p.b > 235; };
    std::vector<float> behind;
    float text = 1.0f;
    for (int y = static_cast<int>(centre.y) - half; y <= static_cast<int>(centre.y) + half; ++y) {
        for (int x = static_cast<int>(centre.x) - half; x <= static_cast<int>(centre.x) + half; ++x) {
            if (!Inside(image, x, y) || !glyph(image.At(x, y))) {
                continue;
            }
            text = std::min(text, Luminance(image.At(x, y)));
            for (const auto& [dx, dy] : {std::pair{3, 0}, {-3, 0}, {0, 3}, {0, -3}}) {
                if (Inside(image, x + dx, y + dy) && !glyph(image.At(x + dx, y + dy))) {
                    behind.push_back(Luminance(image.At(x + dx, y + dy)));
                }
            }
        }
    }
    if (behind.empty()) {
        return 0.0f;
    }
    std::sort(behind.begin(), behind.end());
    return Contrast(text, behind[behind.size() / 2]);
}

}  // namespace hexhold_test
