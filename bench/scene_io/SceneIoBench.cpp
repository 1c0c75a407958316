// Scene loading and template instancing. Target: a 10,000-object scene (two components with a handful of
// fields each, one object reference per object) loads in under 100 ms in a release build.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/scene_io/Assets.h"
#include "engine/scene_io/PrefabInstantiate.h"
#include "engine/scene_io/SceneLoader.h"
#include "support/TempFolder.h"

namespace scene_io_bench {

// Names and numbers must agree with the ENGINE_ENUM list below, since scene text gives the lane by
// name.
enum class ELane { left = 0, middle = 1, right = 2 };

class BenchMover : public engine::Component {
    ENGINE_OBJECT(BenchMover, engine::Component)

  public:
    float speed = 1.0f;
    engine::Vec3 direction{0.0f, 0.0f, 1.0f};
    ELane lane = ELane::middle;
    std::string label;
    // The names given here are the keys that Components() and kCellTemplate write, so renaming one
    // means changing it there too.
    void Describe(engine::Fields& f) override {
        Component::Describe(f);
        f.Field("speed", speed);
        f.Field("direction", direction);
        f.Field("lane", lane);
        f.Field("label", label);
    }
};

// Exercises reference resolving: the text holds object paths, which loading has to turn into
// pointers. The generated scene sets only target, while the template sets mover as well.
class BenchLink : public engine::Component {
    ENGINE_OBJECT(BenchLink, engine::Component)

  public:
    engine::Transform* target = nullptr;
    BenchMover* mover = nullptr;
    std::int32_t weight = 0;
    void Describe(engine::Fields& f) override {
        Component::Describe(f);
        f.Field("target", target);
        f.Field("mover", mover);
        f.Field("weight", weight);
    }
};

}  // namespace scene_io_bench

ENGINE_ENUM(scene_io_bench::ELane, {"left", 0}, {"middle", 1}, {"right", 2})

namespace scene_io_bench {

ENGINE_REGISTER(BenchMover)
ENGINE_REGISTER(BenchLink)

namespace {

using nlohmann::json;

constexpr int kRows = 100;
constexpr int kCellsPerRow = 99;  // 1 board + 100 rows + 9,900 cells = 10,001 objects

// Varies the values by index so the objects are not all alike: index 9 gives speed 1.5 + 2 = 3.5,
// lane left and label "cell 9". The double braces around "ref" matter: they make an object, where
// single braces would make an array of two strings.
json Components(int index, const std::string& row) {
    return json::array({
        {{"type", "BenchMover"},
         {"speed", 1.5 + index % 7},
         {"direction", {0, 0, 1}},
         {"lane", index % 3 == 0 ? "left" : "right"},
         {"label", "cell " + std::to_string(index)}},
        {{"type", "BenchLink"}, {"target", {{"ref", row}}}, {"weight", index}},
    });
}

// Builds the tree as json and returns it as compact text, so the load benchmarks start from what a
// file would hold.
std::string GeneratedScene() {
    json rows = json::array();
    for (int r = 0; r < kRows; ++r) {
        const std::string rowName = "Row" + std::to_string(r);
        json cells = json::array();
        for (int c = 0; c < kCellsPerRow; ++c) {
            // Runs from 0 to 9,899 without repeats across the rows: row 1, cell 0 is 99. The cell
            // names do repeat from row to row, but the references name only rows, whose paths are
            // unique.
            const int index = r * kCellsPerRow + c;
            cells.push_back({{"name", "Cell" + std::to_string(c)},
                             {"position", {c, 0, r}},
                             {"components", Components(index, "/Board/" + rowName)}});
        }
        // The move hands the 99 finished cells over instead of copying them; cells is declared
        // anew for the next row.
        rows.push_back({{"name", rowName}, {"position", {0, 0, r}}, {"children", std::move(cells)}});
    }
    json board = {{"name", "Board"}, {"children", std::move(rows)}};
    return json({{"objects", json::array({std::move(board)})}}).dump();
}

// Generated on the first call and shared by the benchmarks that follow. Each of them calls this
// before its timed loop, so generation is never measured.
const std::string& SceneText() {
    static const std::string text = GeneratedScene();
    return text;
}

void BM_ParseScene10k(benchmark::State& state) {
    const std::string& text = SceneText();
    for (auto _ : state) {
        // DoNotOptimize keeps the compiler from dropping a result nobody reads.
        benchmark::DoNotOptimize(engine::Assets::ParseJson(text, "bench.json"));
    }
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_ParseScene10k)->Unit(benchmark::kMillisecond);

// Parse + build + resolve + Awake: what a scene load costs from text.
void BM_LoadScene10k(benchmark::State& state) {
    const std::string& text = SceneText();
    for (auto _ : state) {
        // Each iteration loads into a new, empty scene. Creating it is timed; destroying it with
        // its 10,001 objects happens while the timer is paused.
        auto scene = std::make_unique<engine::Scene>();
        engine::LoadSceneString(*scene, text, "bench.json");
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = 1 + kRows + kRows * kCellsPerRow;
}
BENCHMARK(BM_LoadScene10k)->Unit(benchmark::kMillisecond);

// The same without the parse (a document read earlier).
void BM_BuildScene10k(benchmark::State& state) {
    // Parsed once outside the loop and const, so every iteration builds from the same unchanged
    // document.
    const json document = json::parse(SceneText());
    for (auto _ : state) {
        auto scene = std::make_unique<engine::Scene>();
        engine::LoadSceneJson(*scene, document, "bench.json");
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildScene10k)->Unit(benchmark::kMillisecond);

// A cell-sized template: 5 objects, 6 components, references inside the template.
const char* kCellTemplate = R"({
  "name": "Cell",
  "components": [
    {"type": "BenchMover", "speed": 2, "label": "cell"},
    {"type": "BenchLink", "target": {"ref": "Model/Tower"}, "mover": {"ref": "."}, "weight": 1}
  ],
  "children": [
    {"name": "Model", "children": [
      {"name": "Tower", "components": [{"type": "BenchMover", "lane": "left"}]},
      {"name": "Base", "components": [{"type": "BenchMover"}]}
    ]},
    {"name": "Collider", "components": [{"type": "BenchLink", "target": {"ref": ""}, "mover": {"ref": ""}}]}
  ]
})";

// Writes the template to a temporary content folder, because LoadPrefab finds it by its path under
// the content root.
void BM_InstantiateSmallTemplate(benchmark::State& state) {
    const hexhold_test::TempFolder folder("hexhold-scene-io-bench");
    const std::filesystem::path& root = folder.Path();
    std::filesystem::create_directories(root / "prefabs");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadPrefab reads it.
    std::ofstream(root / "prefabs" / "cell.json") << kCellTemplate;
    // Drops what earlier benchmarks cached before the content root changes.
    engine::Assets::UnloadAll();
    engine::Assets::SetContentRoot(root);
    const engine::Prefab& prefab = *engine::Assets::LoadPrefab("prefabs/cell");

    auto scene = std::make_unique<engine::Scene>();
    // Instantiate is not told which scene to use, so the active one has to be set first.
    engine::Scene::SetActive(scene.get());
    int placed = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::Instantiate(
            prefab, engine::Vec3(static_cast<float>(placed % 100), 0, 0), engine::IdentityQuat()));
        // Every 1,000 copies, which is 5,000 objects, the scene is emptied off the clock, so its
        // size stays bounded however many iterations run. Clearing after each copy would put the
        // cost of pausing the timer next to a measurement in microseconds.
        if (++placed % 1000 == 0) {
            state.PauseTiming();
            scene->Clear(true);
            scene->CollectGarbage();
            state.ResumeTiming();
        }
    }
    // The scene goes first, while the assets its objects were made from are still loaded.
    scene.reset();
    engine::Assets::UnloadAll();
}
BENCHMARK(BM_InstantiateSmallTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace scene_io_bench
