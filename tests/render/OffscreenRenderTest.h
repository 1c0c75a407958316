#pragma once
// Base fixture of the screenshot tests: one offscreen SDL window with its GL context and one renderer for the
// whole suite (bringing GL up per test is slow and Mesa leaks on every unload), the engine screen matching
// the window before each test, and this test's scene active.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Scene.h"
#include "engine/gfx/Screen.h"
#include "platform/sdl/SdlWindow.h"
#include "render/Renderer.h"

namespace hexhold_test {

class OffscreenRenderTest : public ::testing::Test {
  public:
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 640;

  protected:
    static void SetUpTestSuite() {
        // A display is neither needed nor wanted; an explicit choice from outside still wins.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        platform::SdlWindow::Options options;
        options.title = "render tests";
        options.width = kWidth;
        options.height = kHeight;
        options.vsync = false;
        window_ = new platform::SdlWindow(options);
        // The shipped looks, whatever content root a test loads from.
        render::Renderer::Options renderOptions;
        renderOptions.shaderFolders = {HEXHOLD_SOURCE_DIR "/content/shaders"};
        renderer_ = new render::Renderer(renderOptions);
    }
    static void TearDownTestSuite() {
        delete renderer_;
        delete window_;
        renderer_ = nullptr;
        window_ = nullptr;
    }

    void SetUp() override {
        window_->SyncScreen();
        ASSERT_EQ(engine::Screen::Width(), kWidth);
        ASSERT_EQ(engine::Screen::Height(), kHeight);
        engine::Scene::SetActive(&scene);
    }
    void TearDown() override { engine::Scene::SetActive(nullptr); }

    engine::Scene scene;
    static inline platform::SdlWindow* window_ = nullptr;
    static inline render::Renderer* renderer_ = nullptr;
};

}  // namespace hexhold_test
