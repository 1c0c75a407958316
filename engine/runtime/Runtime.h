#pragma once
// The standard engine set-up shared by every program (desktop, browser, headless runner) and by scenario
// tests: one scene, the frame loop, and every module's step in its place in the frame — input sampling, UI
// and collider pointer events, navigation, tweens and the end-of-frame scene load. A platform adds its own
// input source and render step.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/Scene.h"
#include "engine/input/InputAccumulator.h"
#include "engine/input/InputSource.h"
#include "engine/loop/Clock.h"
#include "engine/loop/FrameLoop.h"

namespace engine {

class Runtime {
  public:
    struct Options {
        // Real time source; a simulated clock when null (headless and tests advance it per frame).
        IClock* clock = nullptr;
        // Folder of the JSON content; the scene_io default when empty.
        std::filesystem::path contentRoot;
        std::uint64_t seed = 1;
        // Seconds the simulated clock advances per frame.
        double simulatedFrameSeconds = 1.0 / 60.0;
    };

    explicit Runtime(Options options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Scene& GetScene() { return *scene_; }
    FrameLoop& Loop() { return *loop_; }
    // Platforms push raw events here; a source, when set, is polled first at each input step.
    InputAccumulator& InputEvents() { return input_; }
    void SetInputSource(IInputSource* source) { source_ = source; }
    void SetRenderer(std::function<void(Scene&)> render) { render_ = std::move(render); }

    void LoadScene(std::string_view path);
    void LoadBuildScene(int buildIndex);

    // One frame; with a simulated clock the clock moves by one frame first.
    void RunFrame();
    void RunFrames(int count);
    // OnApplicationQuit of every component.
    void Quit();

  private:
    void InstallSteps();

    Options options_;
    std::unique_ptr<SimulatedClock> simulated_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<FrameLoop> loop_;
    InputAccumulator input_;
    IInputSource* source_ = nullptr;
    std::function<void(Scene&)> render_;
};

}  // namespace engine
