// What the machine gives us at the moment of a report, beside our own figures: the shared cache is the one
// resource other tenants take without it showing in the load average, and the figures that wait on memory
// (the peak frame, the physics queries) follow it.
//   DependentLoad: a chase through a random cycle of cache lines spanning the given size, each load
//                  waiting for the one before; time per load (counter "loads" per iteration). 512 KB stays
//                  in the core's own caches; 4 MB and 16 MB show how much of the shared cache was ours.
//   Arithmetic:    a fixed chain of integer operations in registers: the core's speed alone.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kLine = 64;
constexpr std::size_t kLoads = 1 << 20;

struct alignas(kLine) Node {
    std::uint32_t next;
};
static_assert(sizeof(Node) == kLine);

// One cycle through every node in a random order (Sattolo's shuffle), the same for every run.
std::vector<Node> RandomCycle(std::size_t bytes) {
    const std::size_t count = bytes / kLine;
    std::vector<std::uint32_t> order(count);
    for (std::size_t i = 0; i < count; ++i) {
        order[i] = static_cast<std::uint32_t>(i);
    }
    std::mt19937 random(12345);
    for (std::size_t i = count - 1; i > 0; --i) {
        const std::size_t j = std::uniform_int_distribution<std::size_t>(0, i - 1)(random);
        std::swap(order[i], order[j]);
    }
    std::vector<Node> nodes(count);
    for (std::size_t i = 0; i < count; ++i) {
        nodes[order[i]].next = order[(i + 1) % count];
    }
    return nodes;
}

void BM_DependentLoad(benchmark::State& state) {
    const std::vector<Node> nodes = RandomCycle(static_cast<std::size_t>(state.range(0)) * 1024);
    std::uint32_t at = 0;
    for (auto _ : state) {
        for (std::size_t k = 0; k < kLoads; ++k) {
            at = nodes[at].next;
        }
        benchmark::DoNotOptimize(at);
    }
    state.counters["loads"] = static_cast<double>(kLoads);
}
BENCHMARK(BM_DependentLoad)->ArgName("KiB")->Arg(512)->Arg(4096)->Arg(16384)->Unit(benchmark::kMillisecond);

void BM_Arithmetic(benchmark::State& state) {
    std::uint64_t x = 1;
    for (auto _ : state) {
        for (std::size_t k = 0; k < (1u << 24); ++k) {
            x = x * 6364136223846793005ull + 1442695040888963407ull;
            x ^= x >> 17;
        }
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_Arithmetic)->Unit(benchmark::kMillisecond);

}  // namespace
