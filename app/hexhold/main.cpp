// The desktop program: a window, the content, the frame loop, and the renderer in its render step.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "app/hexhold/CommandLine.h"
#include "engine/core/DevelopmentBuild.h"
#include "engine/core/Log.h"
#include "engine/gfx/ParticleEffect.h"
#include "engine/input/ScriptedInput.h"
#include "engine/loop/Clock.h"
#include "engine/loop/Time.h"
#include "engine/runtime/Runtime.h"
#include "framework/Store.h"
#include "platform/sdl/SdlPlatform.h"
#include "render/Renderer.h"

namespace {

std::filesystem::path ContentRoot(const hexhold::CommandLine& line) {
    if (!line.contentRoot.empty()) {
        return line.contentRoot;
    }
    if (std::filesystem::is_directory("content")) {
        return "content";
    }
    return HEXHOLD_CONTENT_DIR;
}

int Run(const hexhold::CommandLine& line) {
    if (line.dev) {
        engine::DevelopmentBuild::Set(true);
    }
    const bool screenshot = !line.screenshot.empty();
    platform::SdlPlatform::Options platformOptions;
    platformOptions.window.width = line.width;
    platformOptions.window.height = line.height;
    // A screenshot run is a batch job: no waiting for the display.
    platformOptions.window.vsync = !screenshot;
    platformOptions.dataDirectory = line.dataDirectory;
    platform::SdlPlatform platform(platformOptions);
    render::Renderer renderer;

    // Screenshots run on the simulated clock, one 60th of a second per frame, so the same scene and frame
    // count give the same picture every time.
    engine::SystemClock systemClock;
    engine::Runtime::Options runtimeOptions;
    runtimeOptions.clock = screenshot ? nullptr : &systemClock;
    runtimeOptions.contentRoot = ContentRoot(line);
    // The game keeps its progress in the platform's store.
    Vantor::Tools::Store::Scope storeScope(platform.Store());
    engine::Runtime runtime(runtimeOptions);
    runtime.SetInputSource(&platform.Input());
    std::optional<engine::ScriptedInput> script;
    if (!line.inputScript.empty()) {
        script.emplace(engine::ScriptedInput::FromFile(line.inputScript));
        runtime.SetInputSource(&*script);
    }
    runtime.SetRenderer([&renderer](engine::Scene& scene) { renderer.Render(scene); });

    if (line.scene.empty()) {
        runtime.LoadBuildScene(0);
    } else {
        runtime.LoadScene(line.scene);
    }

    int frame = 0;
    while (!platform.QuitRequested()) {
        const Uint64 started = SDL_GetPerformanceCounter();
        runtime.RunFrame();
        ++frame;
        if (screenshot && frame >= line.frames) {
            // Read before the swap: afterwards the back buffer's content is undefined.
            if (!render::WritePng(line.screenshot, renderer.ReadPixels())) {
                engine::Log::Error("cannot write the screenshot '" + line.screenshot + "'");
                runtime.Quit();
                return 1;
            }
            break;
        }
        platform.Present();
        if (!screenshot) {
            // At most 60 frames per second. Swapping waits for the display where vsync works; elsewhere
            // (offscreen, some drivers that accept the swap interval and ignore it) the loop would spin.
            const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - started) /
                                   static_cast<double>(SDL_GetPerformanceFrequency());
            if (elapsed < 1.0 / 60.0) {
                SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - elapsed) * 1000.0));
            }
        }
    }
    runtime.Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    hexhold::CommandLine line;
    try {
        line = hexhold::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hexhold: %s\n%s", e.what(), hexhold::Usage());
        return 2;
    }
    if (line.help) {
        std::fputs(hexhold::Usage(), stdout);
        return 0;
    }
    try {
        return Run(line);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hexhold: %s\n", e.what());
        return 1;
    }
}
