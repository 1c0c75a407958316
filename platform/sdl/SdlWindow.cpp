#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

#include "engine/gfx/Screen.h"
#include "platform/sdl/PlatformError.h"

namespace platform {

namespace {

// SDL video and the GL driver are brought up with the first window and stay for the rest of the process: the
// Mesa/EGL driver leaks a little each time it is unloaded (and a test opens many windows), while the system
// takes everything back at exit. Windows and contexts themselves are destroyed as usual. Main thread only.
void EnsureVideo() {
    static bool ready = false;
    if (ready) {
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw PlatformError(std::string("SDL video: ") + SDL_GetError());
    }
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        const std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw PlatformError("OpenGL library: " + error);
    }
    ready = true;
}

}  // namespace

SdlWindow::SdlWindow() : SdlWindow(Options{}) {}

SdlWindow::SdlWindow(const Options& options) {
    EnsureVideo();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) {
        throw PlatformError(std::string("SDL window: ") + SDL_GetError());
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        const std::string error = SDL_GetError();
        SDL_DestroyWindow(window_);
        throw PlatformError("OpenGL 3.3 core context: " + error);
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Vsync is a wish: a driver without it (offscreen) still runs.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    SyncScreen();
}

SdlWindow::~SdlWindow() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
}

int SdlWindow::Width() const {
    int w = 0;
    SDL_GetWindowSize(window_, &w, nullptr);
    return w;
}

int SdlWindow::Height() const {
    int h = 0;
    SDL_GetWindowSize(window_, nullptr, &h);
    return h;
}

int SdlWindow::DrawableWidth() const {
    int w = 0;
    SDL_GL_GetDrawableSize(window_, &w, nullptr);
    return w;
}

int SdlWindow::DrawableHeight() const {
    int h = 0;
    SDL_GL_GetDrawableSize(window_, nullptr, &h);
    return h;
}

void SdlWindow::SyncScreen() const {
    const int w = DrawableWidth();
    const int h = DrawableHeight();
    // A minimised window reports an empty drawable; the last real size stays.
    if (w > 0 && h > 0) {
        engine::Screen::SetSize(w, h);
    }
}

void SdlWindow::Resize(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
    SyncScreen();
}

void SdlWindow::SwapBuffers() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace platform
