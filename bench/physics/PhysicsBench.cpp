// Physics queries among 10,000 colliders: the game's hex board (a level root of cells, each with a small box
// collider child) and a random crowd of mixed shapes at the same density. Target: one query within 2 us.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "support/LevelHexBoard.h"

namespace engine {
namespace {

constexpr int kSide = 100;  // 100 x 100 = 10,000 colliders

struct HexScene {
    explicit HexScene(int side) : board(hexhold_test::BuildHexBoard(scene, side, side)) {}
    Scene scene;
    hexhold_test::HexBoard board;
    PhysicsWorld& world = PhysicsWorld::Of(scene);
    // Query centres in a scattered order, read before timing so only the query is measured.
    std::vector<Vec3> centres = [this] {
        std::vector<Vec3> out;
        for (std::size_t i = 0; i < board.cells.size(); ++i) {
            out.push_back(board.cells[(i * 7919) % board.cells.size()]->transform()->Position());
        }
        return out;
    }();
};

HexScene& Hex() {
    static HexScene hex(kSide);
    return hex;
}

// A board of the size the game's levels have (16 x 16 = 256 cells), where everything stays in cache.
HexScene& GameSizedHex() {
    static HexScene hex(16);
    return hex;
}

struct RandomScene {
    Scene scene;
    std::vector<Vec3> positions;
    RandomScene() {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> x(0.0f, kSide * hexhold_test::HexBoard::kSpacing);
        std::uniform_real_distribution<float> y(-2.0f, 2.0f);
        std::uniform_real_distribution<float> size(0.3f, 2.0f);
        std::uniform_real_distribution<float> angle(0.0f, 360.0f);
        Scene::BuildScope scope(scene);
        GameObject* root = scene.CreateGameObject("Crowd");
        for (int i = 0; i < kSide * kSide; ++i) {
            GameObject* go = scene.CreateGameObject("Item", root->transform());
            const Vec3 p(x(rng), y(rng), x(rng));
            go->transform()->SetLocalPosition(p);
            go->transform()->SetLocalEulerAngles(Vec3(angle(rng), angle(rng), angle(rng)));
            if (i % 2 == 0) {
                go->AddComponent<SphereCollider>()->SetRadius(size(rng) * 0.5f);
            } else {
                go->AddComponent<BoxCollider>()->SetSize(Vec3(size(rng), size(rng), size(rng)));
            }
            positions.push_back(p);
        }
        scope.Commit();
    }
    PhysicsWorld& World() { return PhysicsWorld::Of(scene); }
};

RandomScene& Crowd() {
    static RandomScene crowd;
    return crowd;
}

void OverlapHex(benchmark::State& state, HexScene& hex) {
    std::vector<Collider*> out;
    std::size_t i = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        hex.world.OverlapSphere(hex.centres[i % hex.centres.size()], 5.0f, out);
        found += out.size();
        benchmark::DoNotOptimize(out.data());
        ++i;
    }
    state.counters["found/query"] = static_cast<double>(found) / static_cast<double>(i);
}
void BM_OverlapSphere_HexBoard(benchmark::State& state) {
    OverlapHex(state, Hex());
}
BENCHMARK(BM_OverlapSphere_HexBoard);
void BM_OverlapSphere_GameSizedHexBoard(benchmark::State& state) {
    OverlapHex(state, GameSizedHex());
}
BENCHMARK(BM_OverlapSphere_GameSizedHexBoard);

void BM_OverlapSphere_Random(benchmark::State& state) {
    RandomScene& crowd = Crowd();
    PhysicsWorld& world = crowd.World();
    std::vector<Collider*> out;
    std::size_t i = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        world.OverlapSphere(crowd.positions[(i * 7919) % crowd.positions.size()], 5.0f, out);
        found += out.size();
        benchmark::DoNotOptimize(out.data());
        ++i;
    }
    state.counters["found/query"] = static_cast<double>(found) / static_cast<double>(i);
}
BENCHMARK(BM_OverlapSphere_Random);

// Rays as a pointer makes them: from a camera 30 units up and behind, tilted down at a point on the board.
void BM_Raycast_HexBoardPointer(benchmark::State& state) {
    HexScene& hex = Hex();
    std::vector<Ray> rays;
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> along(0.0f, kSide * hexhold_test::HexBoard::kSpacing);
    for (int i = 0; i < 4096; ++i) {
        const Vec3 target(along(rng), 0.0f, along(rng));
        const Vec3 eye = target + Vec3(3.0f, 30.0f, -20.0f);
        rays.push_back(Ray{eye, glm::normalize(target - eye)});
    }
    std::size_t i = 0;
    std::size_t hits = 0;
    RaycastHit hit;
    for (auto _ : state) {
        hits += hex.world.Raycast(rays[i % rays.size()], 1000.0f, hit) ? 1 : 0;
        ++i;
    }
    state.counters["hit rate"] = static_cast<double>(hits) / static_cast<double>(i);
}
BENCHMARK(BM_Raycast_HexBoardPointer);

// Long level rays across the whole crowd, just above most of it: the grid walk crosses many cells before it
// hits or leaves (the expensive case for a raycast).
void BM_Raycast_RandomLongGrazing(benchmark::State& state) {
    RandomScene& crowd = Crowd();
    PhysicsWorld& world = crowd.World();
    RaycastHit hit;
    float z = 0.0f;
    std::size_t i = 0;
    std::size_t hits = 0;
    for (auto _ : state) {
        z = z > 430.0f ? 0.0f : z + 1.7f;
        hits += world.Raycast(Ray{Vec3(-10.0f, 2.6f, z), Vec3(1, 0, 0)}, hit) ? 1 : 0;
        ++i;
    }
    state.counters["hit rate"] = static_cast<double>(hits) / static_cast<double>(i);
}
BENCHMARK(BM_Raycast_RandomLongGrazing);

void BM_Raycast_Random(benchmark::State& state) {
    RandomScene& crowd = Crowd();
    PhysicsWorld& world = crowd.World();
    std::vector<Ray> rays;
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int i = 0; i < 4096; ++i) {
        const Vec3 origin = crowd.positions[static_cast<std::size_t>(i * 31) % crowd.positions.size()] +
                            Vec3(0.0f, 3.0f, 0.0f);
        rays.push_back(Ray{origin, glm::normalize(Vec3(unit(rng), unit(rng) * 0.3f, unit(rng)))});
    }
    std::size_t i = 0;
    std::size_t hits = 0;
    RaycastHit hit;
    for (auto _ : state) {
        hits += world.Raycast(rays[i % rays.size()], 100.0f, hit) ? 1 : 0;
        ++i;
    }
    state.counters["hit rate"] = static_cast<double>(hits) / static_cast<double>(i);
}
BENCHMARK(BM_Raycast_Random);

// A collider moves every frame (a unit walking) and the board is queried: the grid catches up in O(moved).
void BM_MoveOneThenOverlap_HexBoard(benchmark::State& state) {
    HexScene& hex = Hex();
    GameObject* walker = hex.scene.CreateGameObject("Walker");
    walker->AddComponent<SphereCollider>()->SetRadius(0.3f);
    std::vector<Collider*> out;
    std::size_t i = 0;
    for (auto _ : state) {
        walker->transform()->SetPosition(Vec3(static_cast<float>(i % 400), 0.5f, 200.0f));
        hex.world.OverlapSphere(Vec3(static_cast<float>((i * 37) % 400), 0.0f, 100.0f), 5.0f, out);
        benchmark::DoNotOptimize(out.data());
        ++i;
    }
    hex.scene.DestroyImmediate(walker);
}
BENCHMARK(BM_MoveOneThenOverlap_HexBoard);

// An object is created before each query (the scene's structure changed), so the hierarchy order is
// recomputed: one walk over the 40,000 objects of the board. This is the price of the order guarantee after a
// change.
void BM_OverlapAfterStructureChange_HexBoard(benchmark::State& state) {
    HexScene& hex = Hex();
    std::vector<Collider*> out;
    std::size_t i = 0;
    for (auto _ : state) {
        GameObject* go = hex.scene.CreateGameObject("Spawned");
        hex.world.OverlapSphere(hex.board.cells[(i * 7919) % hex.board.cells.size()]->transform()->Position(),
                                5.0f, out);
        benchmark::DoNotOptimize(out.data());
        state.PauseTiming();
        hex.scene.DestroyImmediate(go);
        hex.scene.CollectGarbage();
        state.ResumeTiming();
        ++i;
    }
}
BENCHMARK(BM_OverlapAfterStructureChange_HexBoard);

}  // namespace
}  // namespace engine
