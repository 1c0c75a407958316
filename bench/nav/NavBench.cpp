// Our side of the navigation benchmark: building the surface from a placed board, planning a path, and one
// frame of a streaming crowd. RecastBench.cpp runs the same scenarios on Recast/Detour + DetourCrowd.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchScenario.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavFunnel.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavPathfinder.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavWorld.h"

namespace {

using engine::Vec3;
using hexhold_test::HexBoard;

struct BoardScene {
    engine::Scene scene;
    HexBoard board;
    engine::NavSurface* surface = nullptr;

    explicit BoardScene(const hexhold_test::HexBoardShape& shape) {
        engine::Scene::SetActive(&scene);
        board = hexhold_test::MakeHexBoard(scene, shape);
        surface = scene.CreateGameObject("Nav")->AddComponent<engine::NavSurface>();
    }
    ~BoardScene() { engine::Scene::SetActive(nullptr); }
};

// Build() on a board already placed and built once: what a rebuild costs.
void BM_OurBuild(benchmark::State& state) {
    BoardScene s(
        hexhold_test::GeneratedBoard(static_cast<int>(state.range(0)), static_cast<float>(state.range(1))));
    s.surface->Build();
    for (auto _ : state) {
        s.surface->Build();
        benchmark::DoNotOptimize(s.surface->Mesh().get());
    }
    state.counters["cells"] = static_cast<double>(s.board.cells.size());
    state.counters["polygons"] = s.surface->Mesh()->PolygonCount();
    state.counters["portals"] = s.surface->LastReport().portals;
}
BENCHMARK(BM_OurBuild)->Apply(hexhold_bench::BoardArgs)->Unit(benchmark::kMicrosecond);

// Build() right after the scene's structure changed, so the hierarchy order of the sources is worked out
// again: what the first build after placing a level costs (one object made, destroyed and freed per
// iteration). The churn is timed with the build: pausing the timer costs more than freeing one object (two
// reads of the thread's CPU clock, each a system call), and the bake it is compared with pauses for nothing.
void BM_OurBuildAfterSceneChange(benchmark::State& state) {
    BoardScene s(
        hexhold_test::GeneratedBoard(static_cast<int>(state.range(0)), static_cast<float>(state.range(1))));
    for (auto _ : state) {
        s.scene.DestroyImmediate(s.scene.CreateGameObject("churn"));
        s.surface->Build();
        benchmark::DoNotOptimize(s.surface->Mesh().get());
        s.scene.CollectGarbage();
    }
    state.counters["cells"] = static_cast<double>(s.board.cells.size());
}
BENCHMARK(BM_OurBuildAfterSceneChange)->Apply(hexhold_bench::BoardArgs)->Unit(benchmark::kMicrosecond);

// The mesh builder alone, from world-space hexagons (the same input the Recast bake gets).
void BM_OurBuildFromPolygons(benchmark::State& state) {
    const engine::NavPolygonSoup soup = hexhold_test::HexSoup(
        hexhold_test::GeneratedBoard(static_cast<int>(state.range(0)), static_cast<float>(state.range(1))));
    engine::NavMesh mesh;
    engine::NavMeshBuilder builder;
    for (auto _ : state) {
        builder.Build(soup, engine::NavBuildSettings{}, mesh);
        benchmark::DoNotOptimize(mesh.PolygonCount());
    }
    state.counters["polygons"] = mesh.PolygonCount();
}
BENCHMARK(BM_OurBuildFromPolygons)->Apply(hexhold_bench::BoardArgs)->Unit(benchmark::kMicrosecond);

// One path across the 2000-cell board: nearest polygons, A*, shortening, funnel.
void BM_OurPath(benchmark::State& state) {
    const hexhold_test::HexBoardShape shape = hexhold_test::GeneratedBoard(2000);
    engine::NavMesh mesh;
    engine::NavMeshBuilder::BuildOnce(hexhold_test::HexSoup(shape), engine::NavBuildSettings{}, mesh);
    const Vec3 from = shape.Centre(1, 1);
    const Vec3 to = shape.Centre(shape.columns - 2, shape.rows - 2);
    engine::NavPathfinder finder;
    std::vector<std::uint32_t> corridor;
    std::vector<Vec3> corners;
    for (auto _ : state) {
        const engine::NavPoint a = mesh.ClosestPoint(from);
        const engine::NavPoint b = mesh.ClosestPoint(to);
        finder.FindCorridor(mesh, a, b, corridor);
        engine::StraightenCorridor(mesh, a.position, b.position, corridor.data(), corridor.size(),
                                   hexhold_bench::kRadius, corridor.size() + 2, corners);
        benchmark::DoNotOptimize(corners.data());
    }
    state.counters["corridor"] = static_cast<double>(corridor.size());
    state.counters["corners"] = static_cast<double>(corners.size());
    state.counters["expanded"] = static_cast<double>(finder.LastExpanded());
    state.counters["flips"] = static_cast<double>(finder.LastFlips());
}
BENCHMARK(BM_OurPath)->Unit(benchmark::kMicrosecond);

// One frame of the crowd: N units walk from the start cell to the target cell ~30 units away; each unit that
// comes within 3.0 of the target is resolved and a new one leaves the start cell (outside the timing).
void BM_OurCrowdStep(benchmark::State& state) {
    using namespace hexhold_bench;
    BoardScene s(CrowdBoard());
    s.surface->Build();
    engine::NavWorld& world = engine::NavWorld::For(s.scene);
    const Vec3 start = s.board.Centre(kStartColumn, kStartRow);
    const Vec3 target = s.board.Centre(kTargetColumn, kTargetRow);
    auto send = [&] {
        engine::GameObject* go = s.scene.CreateGameObject("unit");
        go->transform()->SetPosition(start);
        auto* agent = go->AddComponent<engine::NavMeshAgent>();
        agent->radius = kRadius;
        agent->speed = kSpeed;
        agent->acceleration = kAcceleration;
        agent->SetDestination(target);
        return agent;
    };
    std::vector<engine::NavMeshAgent*> agents;
    for (int i = 0; i < state.range(0); ++i) {
        agents.push_back(send());
    }
    std::size_t resolved = 0;
    auto resolve = [&] {
        for (engine::NavMeshAgent*& a : agents) {
            if (glm::length(a->transform()->Position() - target) <= kArrival) {
                s.scene.DestroyImmediate(a->gameObject());
                a = send();
                ++resolved;
            }
        }
        s.scene.CollectGarbage();
    };
    for (int i = 0; i < kWarmupSteps; ++i) {
        world.Step(kStep);
        resolve();
    }
    resolved = 0;
    for (auto _ : state) {
        world.Step(kStep);
        state.PauseTiming();
        resolve();
        state.ResumeTiming();
    }
    state.counters["agents"] = static_cast<double>(agents.size());
    state.counters["resolvedPerStep"] =
        static_cast<double>(resolved) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OurCrowdStep)
    ->Arg(200)
    ->Arg(1000)
    ->Arg(5000)
    ->Iterations(hexhold_bench::kMeasuredSteps)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
