#pragma once
// The size of the screen the game draws to, in pixels. The platform back end sets it when the window or the
// canvas changes; headless runs keep the portrait phone size the UI is designed for (1080 x 1920).
namespace engine {

class Screen {
  public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;

    static int Width();
    static int Height();
    // Width / height.
    static float Aspect();
    // Both sides must be at least one pixel: a zero or negative size would make every projection divide by
    // zero, so it is refused with std::invalid_argument and the old size stays.
    static void SetSize(int width, int height);
};

}  // namespace engine
