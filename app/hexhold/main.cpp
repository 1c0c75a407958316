// The desktop program: a window, the content, the frame loop, and the renderer in its render step.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <future>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <SDL.h>

#include "app/hexhold/CommandLine.h"
#include "app/hexhold/FramesInFlight.h"
#include "app/hexhold/StartupPhases.h"
#include "app/playtest/ContentVersion.h"
#include "app/playtest/Recording.h"
#include "app/playtest/Replay.h"
#include "engine/core/DevelopmentBuild.h"
#include "engine/core/Log.h"
#include "engine/gfx/ParticleEffect.h"
#include "engine/input/InputAccumulator.h"
#include "engine/input/ScriptedInput.h"
#include "engine/loop/Clock.h"
#include "engine/loop/Time.h"
#include "engine/runtime/Runtime.h"
#include "framework/Store.h"
#include "platform/sdl/SdlPlatform.h"
#include "render/GL.h"
#include "render/Renderer.h"

namespace {

// Set during static initialisation, before main: --time-first-frame counts from here.
const std::chrono::steady_clock::time_point launched = std::chrono::steady_clock::now();

std::filesystem::path ContentRoot(const hexhold::CommandLine& line) {
    if (!line.contentRoot.empty()) {
        return line.contentRoot;
    }
    if (std::filesystem::is_directory("content")) {
        return "content";
    }
    return HEXHOLD_CONTENT_DIR;
}

// Plays a recorded attempt in the window at the pace it was played, then shows its last frame until the
// window closes. Window input is not the game's: the recording's is.
int RunReplay(const hexhold::CommandLine& line, platform::SdlPlatform& platform, render::Renderer& renderer) {
    playtest::ReplayRun replay(playtest::ReadRecording(line.replay), ContentRoot(line));
    replay.Runtime().SetRenderer([&renderer](engine::Scene& scene) { renderer.Render(scene); });
    bool reported = false;
    // The window's own events still need handling (closing it, resizing); they do not reach the game.
    engine::InputAccumulator windowEvents;
    hexhold::FramesInFlight inFlight;
    while (!platform.QuitRequested()) {
        platform.Input().Pump(windowEvents);
        windowEvents.BuildFrame();
        const Uint64 started = SDL_GetPerformanceCounter();
        const double wait = replay.NextFrameSeconds();
        if (replay.Step()) {
            platform.Present();
            inFlight.Presented();
            const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - started) /
                                   static_cast<double>(SDL_GetPerformanceFrequency());
            if (elapsed < wait) {
                SDL_Delay(static_cast<Uint32>((wait - elapsed) * 1000.0));
            }
            continue;
        }
        if (!reported) {
            reported = true;
            std::printf("hexhold: replay finished after %zu frames, hash %s (recorded %s)\n",
                        replay.GetRecording().frames.size(), replay.Hash().c_str(),
                        replay.GetRecording().finalHash.c_str());
            std::fflush(stdout);
        }
        SDL_Delay(16);
    }
    return 0;
}

int Run(const hexhold::CommandLine& line) {
    if (line.dev) {
        engine::DevelopmentBuild::Set(true);
    }
    const bool screenshot = !line.screenshot.empty();
    std::optional<hexhold::StartupPhases> phases;
    if (line.timeFirstFrame) {
        phases.emplace(launched);
        phases->Mark("program start");
    }
    const auto mark = [&phases](const char* name) {
        if (phases) {
            phases->Mark(name);
        }
    };
    platform::SdlPlatform::Options platformOptions;
    platformOptions.window.width = line.width;
    platformOptions.window.height = line.height;
    // A screenshot run is a batch job: no waiting for the display.
    platformOptions.window.vsync = !screenshot;
    platformOptions.dataDirectory = line.dataDirectory;
    // Looks come from the content's shaders folder; a content folder given on the command line that brings
    // none of its own still draws with the shipped ones.
    const std::filesystem::path contentRoot = ContentRoot(line);
    render::Renderer::Options renderOptions;
    renderOptions.shaderFolders = {contentRoot / "shaders",
                                   std::filesystem::path(HEXHOLD_CONTENT_DIR) / "shaders"};
    // Baking the font needs no GL context: it runs beside the window and the context coming up (tens of
    // milliseconds of driver loading). Leaving early (no window) waits for it to end.
    std::future<render::PreparedFont> font =
        std::async(std::launch::async, render::PrepareFont, renderOptions.fontPath);
    platform::SdlPlatform platform(platformOptions);
    mark("window and GL context");
    render::Renderer renderer(renderOptions, font.get());
    mark("renderer");
    if (!line.replay.empty()) {
        return RunReplay(line, platform, renderer);
    }

    // Screenshots run on the simulated clock, one 60th of a second per frame, so the same scene and frame
    // count give the same picture every time.
    // Play reads the system clock once per frame, in whole ticks, so a recording holds exactly what the loop
    // saw.
    engine::SystemClock systemClock;
    playtest::TickClock clock;
    clock.Set(playtest::TicksOf(systemClock.Now()));
    engine::Runtime::Options runtimeOptions;
    runtimeOptions.clock = screenshot ? nullptr : &clock;
    runtimeOptions.contentRoot = contentRoot;
    // A new game every start unless a seed is given; screenshots always draw the same picture.
    runtimeOptions.seed = line.seed ? *line.seed : screenshot ? 1 : std::random_device()();
    // The game keeps its progress in the platform's store.
    Vantor::Tools::Store::Scope storeScope(platform.Store());
    engine::Runtime runtime(runtimeOptions);
    runtime.SetInputSource(&platform.Input());
    std::optional<engine::ScriptedInput> script;
    if (!line.inputScript.empty()) {
        script.emplace(engine::ScriptedInput::FromFile(line.inputScript));
        runtime.SetInputSource(&*script);
    }
    bool firstDrawn = false;
    runtime.SetRenderer([&renderer, &mark, &firstDrawn](engine::Scene& scene) {
        if (!firstDrawn) {
            mark("first frame's update");
        }
        renderer.Render(scene);
        if (!firstDrawn) {
            mark("first frame's drawing calls");
            firstDrawn = true;
        }
    });
    mark("runtime");

    // Every attempt is recorded to the data folder (screenshot runs are batch jobs and are not).
    std::optional<playtest::AttemptRecorder> recorder;
    if (!screenshot && !platform.DataDirectory().empty()) {
        recorder.emplace(platform.DataDirectory() / "replays",
                         playtest::ContentVersion(runtimeOptions.contentRoot), runtimeOptions.seed);
        recorder->Attach(runtime);
    }

    if (line.scene.empty()) {
        runtime.LoadBuildScene(0);
    } else {
        runtime.LoadScene(line.scene);
    }
    mark("scene load");
    if (recorder) {
        recorder->BeginAttempt(runtime, platform.Store());
    }

    int frame = 0;
    hexhold::FramesInFlight inFlight;
    while (!platform.QuitRequested()) {
        const Uint64 started = SDL_GetPerformanceCounter();
        clock.Set(playtest::TicksOf(systemClock.Now()));
        if (recorder) {
            recorder->BeginFrame(clock.Tick());
        }
        runtime.RunFrame();
        ++frame;
        if (line.timeFirstFrame && frame == 1) {
            // Drawn means the GPU has finished it, not only that the calls were issued.
            glFinish();
            mark("GPU finish");
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - launched)
                    .count();
            // CPU time of the whole process (every thread) tells a busy machine's waiting from our work.
            const double cpuMs = 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
            std::printf("hexhold: first frame drawn after %.1f ms (%.1f ms of CPU)\n", ms, cpuMs);
            std::printf("%s\n", phases->Line().c_str());
            std::fflush(stdout);
        }
        if (recorder && recorder->SceneLoadedThisFrame()) {
            recorder->BeginAttempt(runtime, platform.Store());
        }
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
        inFlight.Presented();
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
    if (recorder) {
        recorder->Finish(runtime);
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
