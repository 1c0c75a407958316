#pragma once
// The desktop window with its OpenGL 3.3 core context (current on the calling thread from construction on).
// Works with SDL_VIDEODRIVER=offscreen (EGL, no display) for screenshots and tests. The window's drawable
// size in pixels is the engine Screen: SyncScreen() copies it there, and the platform calls it on every
// resize.
#include <string>

struct SDL_Window;

namespace platform {

class SdlWindow {
  public:
    struct Options {
        std::string title = "Hexhold";
        // Portrait, half the phone layout's reference size.
        int width = 540;
        int height = 960;
        bool vsync = true;
    };

    // Brings up SDL video and the GL driver with the first window (they then stay for the whole process);
    // throws PlatformError when there is no window or no GL 3.3 core context.
    explicit SdlWindow(const Options& options);
    SdlWindow();
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Window size in SDL's units (points on high-density screens) and the drawable in pixels.
    int Width() const;
    int Height() const;
    int DrawableWidth() const;
    int DrawableHeight() const;
    void SyncScreen() const;
    void Resize(int width, int height);

    void SwapBuffers();
    SDL_Window* Handle() const { return window_; }

  private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace platform
