// The browser program: the page's canvas, the content preloaded at /content, the frame loop on the browser's
// animation frames with the real clock, and the renderer in its render step.
//
//   arguments: [--bot LEVEL SEED]    plays one level with the built-in player, prints "bot: " and its line;
//                                    index.html passes "?bot=LEVEL&seed=SEED" this way
//              [--scene PATH]   content path of the scene to open (default: the first of the build list);
//                               index.html passes "?scene=PATH" from the page's address this way
//
// The page can read a few numbers back (Module._hexhold_frame_count() and friends below) to follow the game
// and to find where a world point shows on the screen.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <emscripten/emscripten.h>

#include "app/playtest/Bot.h"

#include "engine/core/Log.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Screen.h"
#include "engine/loop/Clock.h"
#include "engine/loop/Time.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene_io/ContentError.h"
#include "platform/web/ConsoleLog.h"
#include "platform/web/WebPlatform.h"
#include "render/Font.h"
#include "render/Mipmaps.h"
#include "render/Renderer.h"
#ifdef HEXHOLD_WITH_FRAMEWORK
#include "framework/Store.h"
#endif

// A named point of the start on the page's performance timeline (performance.mark), so the page and
// bench/web/first_frame.js can say where the time to the first frame goes.
// clang-format off
EM_JS(void, hexhold_mark, (const char* name), {
    if (typeof performance !== "undefined" && performance.mark) performance.mark(UTF8ToString(name));
});
// clang-format on

namespace {

constexpr const char* kContentRoot = "/content";
constexpr const char* kFontPath = "/fonts/DejaVuSans.ttf";
// Its atlas, baked at build time (bake_font.cpp): rasterising the glyphs here took tens of milliseconds of
// the page's start.
constexpr const char* kBakedFontPath = "/fonts/DejaVuSans.bake";

engine::Runtime::Options RuntimeOptions(engine::IClock& clock) {
    engine::Runtime::Options options;
    options.clock = &clock;
    options.contentRoot = kContentRoot;
    return options;
}

class WebApp {
  public:
    explicit WebApp(const std::string& scene)
        : platform_(platform::WebPlatform::Options{}), runtime_(RuntimeOptions(clock_)) {
        hexhold_mark("hexhold:platform");
#ifdef HEXHOLD_WITH_FRAMEWORK
        Vantor::Tools::Store::Set(&platform_.Store());
#endif
        MakeRenderer();
        hexhold_mark("hexhold:renderer");
        runtime_.SetInputSource(&platform_.Input());
        runtime_.SetRenderer([this](engine::Scene& s) {
            if (renderer_ && !platform_.Canvas().ContextLost()) {
                if (!drawn_) {
                    hexhold_mark("hexhold:first update");
                }
                renderer_->Render(s);
                if (!drawn_) {
                    hexhold_mark("hexhold:first drawing calls");
                    drawn_ = true;
                }
            }
        });
        Load(scene);
        hexhold_mark("hexhold:scene");
    }

    ~WebApp() {
#ifdef HEXHOLD_WITH_FRAMEWORK
        Vantor::Tools::Store::Set(nullptr);
#endif
    }

    void Frame() {
        platform_.BeginFrame();
        const platform::WebCanvas& canvas = platform_.Canvas();
        if (!canvas.ContextLost() && canvas.ContextGeneration() != rendererGeneration_) {
            // The browser gave the context back empty: every GL object is made again. The game itself ran on.
            engine::Log::Info("hexhold: the WebGL context is back; rebuilding the renderer");
            MakeRenderer();
        }
        runtime_.RunFrame();
    }

  private:
    void MakeRenderer() {
        renderer_.reset();
        render::Renderer::Options options;
        options.fontPath = kFontPath;
        options.shaderFolders = {std::string(kContentRoot) + "/shaders"};
        render::PreparedFont font;
        font.font = render::Font::LoadBaked(kFontPath, kBakedFontPath);
        hexhold_mark("hexhold:font");
        font.smallerLevels = render::SmallerMipLevels(font.font->Atlas(), font.font->AtlasWidth(),
                                                      font.font->AtlasHeight(), 1);
        hexhold_mark("hexhold:font mip levels");
        renderer_ = std::make_unique<render::Renderer>(options, std::move(font));
        rendererGeneration_ = platform_.Canvas().ContextGeneration();
    }

    void Load(const std::string& scene) {
        if (!scene.empty()) {
            try {
                runtime_.LoadScene(scene);
                return;
            } catch (const engine::ContentError& e) {
                // The address is the user's to type: a scene that cannot be opened is reported, and the game
                // starts as it would without one.
                engine::Log::Error(std::string("hexhold: cannot open the scene '") + scene +
                                   "': " + e.what());
            }
        }
        runtime_.LoadBuildScene(0);
    }

    platform::WebPlatform platform_;
    engine::SystemClock clock_;
    engine::Runtime runtime_;
    std::unique_ptr<render::Renderer> renderer_;
    int rendererGeneration_ = 0;
    bool drawn_ = false;
};

WebApp* g_app = nullptr;

// False when the game stopped (the page shows the error).
bool RunFrame() {
    try {
        g_app->Frame();
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("hexhold: the game stopped: ") + e.what());
        return false;
    }
}

void RunLoopFrame() {
    if (!RunFrame()) {
        // Stopping beats failing again every frame.
        emscripten_cancel_main_loop();
    }
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int hexhold_frame_count() {
    return engine::Time::FrameCount();
}

EMSCRIPTEN_KEEPALIVE int hexhold_screen_width() {
    return engine::Screen::Width();
}

EMSCRIPTEN_KEEPALIVE int hexhold_screen_height() {
    return engine::Screen::Height();
}

// Where a world point shows on the screen through the main camera, in screen pixels from the bottom-left
// corner (-1 without a camera), so a page can point at things on the board.
EMSCRIPTEN_KEEPALIVE float hexhold_world_to_screen_x(float x, float y, float z) {
    const engine::Camera* camera = engine::Camera::Main();
    return camera != nullptr ? camera->WorldToScreenPoint(engine::Vec3(x, y, z)).x : -1.0f;
}

EMSCRIPTEN_KEEPALIVE float hexhold_world_to_screen_y(float x, float y, float z) {
    const engine::Camera* camera = engine::Camera::Main();
    return camera != nullptr ? camera->WorldToScreenPoint(engine::Vec3(x, y, z)).y : -1.0f;
}

}  // extern "C"

int main(int argc, char** argv) {
    hexhold_mark("hexhold:main");
    platform::InstallConsoleLog();
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string scene;
    std::optional<playtest::BotOptions> bot;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--scene" && i + 1 < args.size()) {
            scene = args[++i];
        } else if (args[i] == "--bot" && i + 2 < args.size()) {
            // The built-in player on the browser build, headless, for the determinism check: the same seed
            // must give the same lines as the desktop's hexhold-sim --bot.
            bot.emplace();
            bot->firstLevel = bot->lastLevel = std::atoi(args[++i].c_str());
            bot->seed = static_cast<std::uint64_t>(std::strtoull(args[++i].c_str(), nullptr, 10));
            bot->contentRoot = kContentRoot;
        } else {
            engine::Log::Warning("hexhold: ignoring the argument '" + args[i] + "'");
        }
    }
    if (bot) {
        if (bot->firstLevel < 1) {
            engine::Log::Error("hexhold: --bot needs a level number >= 1");
            return 1;
        }
        try {
            playtest::PlayLevels(*bot, [](const playtest::LevelResult& level) {
                std::printf("bot: %s\n", level.JsonLine().c_str());
                std::fflush(stdout);
            });
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("hexhold: the bot stopped: ") + e.what());
            return 1;
        }
        return 0;
    }
    try {
        // Lives as long as the page: the main loop below outlasts main().
        g_app = new WebApp(scene);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("hexhold: cannot start: ") + e.what());
        return 1;
    }
    // The first frame now, not at the next animation frame: the page shows it at its next paint either way,
    // and the wait for the display would only hold the loading screen up for longer.
    if (!RunFrame()) {
        return 1;
    }
    // 0: on the browser's animation frames (the display's rate, paused in a hidden tab).
    emscripten_set_main_loop(RunLoopFrame, 0, 0);
    return 0;
}
