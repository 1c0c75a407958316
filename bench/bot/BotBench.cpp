// Headless throughput: the built-in player plays level 1 from a new store (start screen, the tutorial's
// steps, the fight, the result), as `hexhold-sim --bot --levels 1..1` does. Target: 10,000 frames a second.
// Each iteration is a whole game, the session's start included (the content is cached after the first game,
// as in a long headless run of many games), so the frames-per-second figure errs on the low side.
#include <benchmark/benchmark.h>

#include <string>

#include "app/playtest/Bot.h"

namespace {

void BM_BotGameLevel1(benchmark::State& state) {
    playtest::BotOptions options;
    options.firstLevel = 1;
    options.lastLevel = 1;
    options.seed = 1;
    options.contentRoot = std::string(HEXHOLD_SOURCE_DIR) + "/content";
    playtest::PlayLevels(options);  // warms the content cache
    std::int64_t frames = 0;
    std::string result;
    for (auto _ : state) {
        const std::vector<playtest::LevelResult> results = playtest::PlayLevels(options);
        frames += results.empty() ? 0 : results.front().frames;
        result = results.empty() ? "none" : results.front().result;
    }
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["won"] = result == "won" ? 1.0 : 0.0;
    state.SetItemsProcessed(frames);
}
BENCHMARK(BM_BotGameLevel1)->Unit(benchmark::kMillisecond);

}  // namespace
