// Unloading a scene of N plain root objects: it should grow linearly with N (it was quadratic while each
// root was erased from the front of the root list).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Scene.h"

namespace bench {

void BM_UnloadRoots(benchmark::State& state) {
    const auto roots = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<engine::Scene>();
        for (int i = 0; i < roots; ++i) {
            scene->CreateGameObject("Root");
        }
        state.ResumeTiming();
        scene.reset();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UnloadRoots)
    ->RangeMultiplier(4)
    ->Range(1 << 12, 1 << 18)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace bench
