// Loading the game's scene headless, next to the engine's demo scene as the yardstick. Target: the game
// scene within 30 ms.
//   Cold: a new runtime with nothing cached, as at launch: the scene and every template, level and config it
//         uses are read and parsed, the objects built, and the first frame run (Start of everything, the
//         first level placed on the board). The runtime's own start is outside the timing.
//   Warm: the same scene again in the running program, its content cached (a restart of the level).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/runtime/Runtime.h"
#include "engine/scene_io/Assets.h"
#include "engine/store/MemoryStore.h"
#include "framework/Store.h"

namespace {

struct Program {
    engine::MemoryStore store;
    Vantor::Tools::Store::Scope scope{store};
    std::unique_ptr<engine::Runtime> runtime;

    Program() {
        engine::Runtime::Options options;
        options.contentRoot = std::string(HEXHOLD_SOURCE_DIR) + "/content";
        options.seed = 1;
        runtime = std::make_unique<engine::Runtime>(options);
    }
};

void BM_SceneLoadCold(benchmark::State& state, const char* scene) {
    std::unique_ptr<Program> program;
    for (auto _ : state) {
        state.PauseTiming();
        program.reset();
        engine::Assets::UnloadAll();
        program = std::make_unique<Program>();
        state.ResumeTiming();
        program->runtime->LoadScene(scene);
        program->runtime->RunFrame();
    }
    program.reset();
    engine::Assets::UnloadAll();
}
BENCHMARK_CAPTURE(BM_SceneLoadCold, game, "scenes/game")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneLoadCold, demo, "scenes/demo")->Unit(benchmark::kMillisecond);

void BM_SceneLoadWarm(benchmark::State& state, const char* scene) {
    Program program;
    program.runtime->LoadScene(scene);
    program.runtime->RunFrame();
    for (auto _ : state) {
        program.runtime->LoadScene(scene);
        program.runtime->RunFrame();
    }
    program.runtime.reset();
    engine::Assets::UnloadAll();
}
BENCHMARK_CAPTURE(BM_SceneLoadWarm, game, "scenes/game")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneLoadWarm, demo, "scenes/demo")->Unit(benchmark::kMillisecond);

}  // namespace
