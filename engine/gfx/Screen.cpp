/*
 * Holds the screen size and safe-area insets as process-wide state, starting from the portrait
 * default and zero insets.
 */
#include "engine/gfx/Screen.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {

namespace {
int g_width = Screen::kDefaultWidth;
int g_height = Screen::kDefaultHeight;
SafeAreaInsets g_safeArea;
}  // namespace

int Screen::Width() {
    return g_width;
}

int Screen::Height() {
    return g_height;
}

float Screen::Aspect() {
    // The casts keep the fraction: 1080 x 1920 gives 0.5625, where integer division would give 0.
    return static_cast<float>(g_width) / static_cast<float>(g_height);
}

void Screen::SetSize(int width, int height) {
    if (width < 1 || height < 1) {
        throw std::invalid_argument("Screen::SetSize: " + std::to_string(width) + " x " +
                                    std::to_string(height) + " is not a usable screen size");
    }
    // Reached only when both sides pass, so a refused 0 x 1920 changes neither.
    g_width = width;
    g_height = height;
}

SafeAreaInsets Screen::SafeArea() {
    return g_safeArea;
}

void Screen::SetSafeArea(SafeAreaInsets insets) {
    g_safeArea = SafeAreaInsets{std::max(0, insets.left), std::max(0, insets.top), std::max(0, insets.right),
                                std::max(0, insets.bottom)};
}

}  // namespace engine
