#pragma once
// The size of the screen the game draws to, in pixels. The platform back end sets it when the window or the
// canvas changes; headless runs keep the portrait phone size the UI is designed for (1080 x 1920).
// The safe area is the part of the screen clear of notches, rounded corners and system bars, given as insets
// in pixels from each edge. The world draws edge to edge; UI canvases that fit the safe area keep their
// elements inside it. A desktop window and a headless run are safe throughout (all insets 0).
namespace engine {

struct SafeAreaInsets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const SafeAreaInsets&) const = default;
};

// A screen size as it was at some moment: kept by whoever fits something to the screen, to notice when the
// window is resized or turned.
struct ScreenSize {
    int width = 0;
    int height = 0;

    bool operator==(const ScreenSize&) const = default;
};

class Screen {
  public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;

    static int Width();
    static int Height();
    static ScreenSize Size() { return ScreenSize{Width(), Height()}; }
    // Width / height.
    static float Aspect();
    // Both sides must be at least one pixel: a zero or negative size would make every projection divide by
    // zero, so it is refused with std::invalid_argument and the old size stays.
    static void SetSize(int width, int height);

    static SafeAreaInsets SafeArea();
    // Negative insets count as 0. Insets are kept as given even when they exceed the screen; whoever lays
    // things out in the safe area clamps them to what the screen has (see Canvas::ContentRect).
    static void SetSafeArea(SafeAreaInsets insets);
};

}  // namespace engine
