// Beyond the shipped levels: generated boards of 500, 2,000 and 10,000 cells with thousands of units walking
// between cells at once (a bench scenario, not content), one navigation frame each. The frame's work is the
// units times the neighbours each one has to keep apart from, so besides the time every run reports
// "neighbours" (others within the separation range, on average) and "work" = units × (1 + neighbours).
// scripts/bench divides the frame by the work: that figure staying flat across the sizes is what shows the
// cost grows no faster than the work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "BenchScenario.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavWorld.h"

namespace {

using engine::Vec3;

// Each unit walks between its home cell and a cell about five cells away, and back again when it gets there:
// the board keeps the same number of units walking the whole time without creating or destroying any.
struct Walker {
    engine::NavMeshAgent* agent;
    Vec3 home;
    Vec3 away;
    bool outbound;
};

// Average number of other units within the separation range of each unit (a hash grid, outside the timing).
double AverageNeighbours(const std::vector<Walker>& walkers, float range) {
    std::unordered_map<long long, std::vector<Vec3>> grid;
    auto key = [range](float x, float z) {
        return (static_cast<long long>(std::floor(x / range)) << 32) ^
               static_cast<long long>(static_cast<std::uint32_t>(static_cast<int>(std::floor(z / range))));
    };
    std::vector<Vec3> positions;
    positions.reserve(walkers.size());
    for (const Walker& w : walkers) {
        positions.push_back(w.agent->transform()->Position());
        grid[key(positions.back().x, positions.back().z)].push_back(positions.back());
    }
    double total = 0.0;
    for (const Vec3& p : positions) {
        const int cx = static_cast<int>(std::floor(p.x / range));
        const int cz = static_cast<int>(std::floor(p.z / range));
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dz = -1; dz <= 1; ++dz) {
                const auto it =
                    grid.find(key(static_cast<float>(cx + dx) * range, static_cast<float>(cz + dz) * range));
                if (it == grid.end()) {
                    continue;
                }
                for (const Vec3& q : it->second) {
                    const float ddx = q.x - p.x;
                    const float ddz = q.z - p.z;
                    total += ddx * ddx + ddz * ddz <= range * range ? 1.0 : 0.0;
                }
            }
        }
        total -= 1.0;  // itself
    }
    return walkers.empty() ? 0.0 : total / static_cast<double>(walkers.size());
}

void BM_ScaleCrowdFrame(benchmark::State& state) {
    using namespace hexhold_bench;
    const int cells = static_cast<int>(state.range(0));
    const int units = static_cast<int>(state.range(1));
    engine::Scene scene;
    engine::Scene::SetActive(&scene);
    const hexhold_test::HexBoard board =
        hexhold_test::MakeHexBoard(scene, hexhold_test::GeneratedBoard(cells));
    scene.CreateGameObject("Nav")->AddComponent<engine::NavSurface>()->Build();
    engine::NavWorld& world = engine::NavWorld::For(scene);

    // Homes scattered over the board; the destination is the cell five columns on (or back, near the edge).
    const int columns = board.shape.columns;
    std::vector<Walker> walkers;
    walkers.reserve(static_cast<std::size_t>(units));
    for (int k = 0; k < units; ++k) {
        const std::size_t home = (static_cast<std::size_t>(k) * 7919) % board.cells.size();
        const auto [c, r] = board.coords[home];
        const int c2 = c + 5 < columns - 1 ? c + 5 : c - 5;
        int away = board.IndexOf(c2, r);
        if (away < 0) {
            away = board.IndexOf(c2, r + 1 < board.shape.rows ? r + 1 : r - 1);
        }
        const Vec3 from = board.cells[home]->transform()->Position();
        const Vec3 to = away >= 0 ? board.cells[static_cast<std::size_t>(away)]->transform()->Position()
                                  : board.shape.Centre(c2, r);
        engine::GameObject* go = scene.CreateGameObject("unit");
        go->transform()->SetPosition(from);
        auto* agent = go->AddComponent<engine::NavMeshAgent>();
        agent->radius = kRadius;
        agent->speed = kSpeed;
        agent->acceleration = kAcceleration;
        agent->SetDestination(to);
        walkers.push_back(Walker{agent, from, to, true});
    }
    auto turnAround = [&] {
        for (Walker& w : walkers) {
            const Vec3 goal = w.outbound ? w.away : w.home;
            if (glm::length(w.agent->transform()->Position() - goal) <= 1.0f) {
                w.outbound = !w.outbound;
                w.agent->SetDestination(w.outbound ? w.away : w.home);
            }
        }
    };
    for (int i = 0; i < kWarmupSteps; ++i) {
        world.Step(kStep);
        turnAround();
    }
    const float range = world.Settings().separationRange * 2.0f * kRadius;
    double neighbours = 0.0;
    int samples = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        world.Step(kStep);
        state.PauseTiming();
        turnAround();
        if (++frames % 60 == 0) {
            neighbours += AverageNeighbours(walkers, range);
            ++samples;
        }
        state.ResumeTiming();
    }
    const double averageNeighbours = samples > 0 ? neighbours / samples : AverageNeighbours(walkers, range);
    state.counters["cells"] = static_cast<double>(board.cells.size());
    state.counters["units"] = static_cast<double>(units);
    state.counters["neighbours"] = averageNeighbours;
    state.counters["work"] = static_cast<double>(units) * (1.0 + averageNeighbours);
    engine::Scene::SetActive(nullptr);
}
BENCHMARK(BM_ScaleCrowdFrame)
    ->ArgNames({"cells", "units"})
    ->Args({500, 1250})
    ->Args({2000, 5000})
    ->Args({10000, 5000})
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
