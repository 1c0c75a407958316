// One frame of a 10,000-object scene through the whole runtime (input, pointer, update, routines, tweens,
// late update, queue, destroy), without rendering.
#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "engine/loop/Time.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Runtime.h"

namespace bench {

class Spinner : public engine::Component {
    ENGINE_OBJECT(Spinner, engine::Component)

  public:
    void Update() override {
        angle_ += 90.0f * engine::Time::DeltaTime();
        transform()->SetLocalEulerAngles(engine::Vec3(0, angle_, 0));
    }

  private:
    float angle_ = 0.0f;
};
ENGINE_REGISTER(Spinner)

class Idle : public engine::Component {
    ENGINE_OBJECT(Idle, engine::Component)
};
ENGINE_REGISTER(Idle)

namespace {

// `objects` objects in groups of ten under a root each; every tenth spins, every object has an idle component
// (which the loop must not cost anything for) and every root a collider.
void BuildScene(engine::Scene& scene, int objects) {
    for (int i = 0; i < objects; i += 10) {
        engine::GameObject* root = scene.CreateGameObject("group");
        root->transform()->SetPosition(
            engine::Vec3(static_cast<float>(i % 100), 0, static_cast<float>(i / 100)));
        root->AddComponent<Spinner>();
        root->AddComponent<engine::SphereCollider>();
        for (int c = 1; c < 10; ++c) {
            scene.CreateGameObject("child", root->transform())->AddComponent<Idle>();
        }
    }
}

void BM_FrameOf10kObjects(benchmark::State& state) {
    engine::Runtime runtime(engine::Runtime::Options{});
    BuildScene(runtime.GetScene(), static_cast<int>(state.range(0)));
    runtime.RunFrames(3);  // Start and the cached call lists are done before measuring
    for (auto _ : state) {
        runtime.RunFrame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameOf10kObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench
