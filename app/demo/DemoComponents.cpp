/*
 * Three independent components that share no state. The rotator works frame by frame, the spawner
 * runs on a chain of routines in which SpawnNext schedules both the removal of its copy and its
 * own next call, and the tracer writes lifecycle and periodic lines stamped with the frame number.
 */
#include "app/demo/DemoComponents.h"

#include <cmath>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/loop/Routines.h"
#include "engine/loop/Time.h"
#include "engine/scene_io/PrefabInstantiate.h"

namespace hexhold::demo {

ENGINE_REGISTER(DemoRotator)
ENGINE_REGISTER(DemoSpawner)
ENGINE_REGISTER(DemoTracer)

void DemoRotator::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Field("degreesPerSecond", degreesPerSecond);
}

void DemoRotator::Update() {
    engine::Vec3 euler = transform()->LocalEulerAngles();
    // Scaling by the frame time keeps the speed independent of the frame rate: at 90 degrees per
    // second, frames adding up to half a second turn the object by 45.
    euler.y += degreesPerSecond * engine::Time::DeltaTime();
    transform()->SetLocalEulerAngles(euler);
}

void DemoSpawner::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Field("prefab", prefab);
    fields.Field("interval", interval);
    fields.Field("lifetime", lifetime);
    fields.Field("ringRadius", ringRadius);
}

void DemoSpawner::Start() {
    // This is the one check of prefab; SpawnNext dereferences it unconditionally, so the chain
    // must not start without one.
    if (prefab != nullptr) {
        SpawnNext();
    }
}

void DemoSpawner::SpawnNext() {
    constexpr int kSlots = 8;
    // Eight slots lie 45 degrees apart: slot 0 is towards +z, slot 2 towards +x, and spawn 8 is
    // back at slot 0.
    const float angle = static_cast<float>(spawned_ % kSlots) * (2.0f * engine::kPi / kSlots);
    const engine::Vec3 at =
        transform()->Position() + engine::Vec3(std::sin(angle), 0, std::cos(angle)) * ringRadius;
    engine::GameObject* copy = engine::Instantiate(*prefab, at, engine::IdentityQuat());
    copy->SetName("spawn " + std::to_string(spawned_));
    ++spawned_;
    // Each copy lives for `lifetime` spawn intervals; the routine belongs to the spawner and dies with it.
    const engine::WeakRef<engine::GameObject> weak(copy);
    // With an interval of 0.5 and a lifetime of 3 the copy goes after 1.5 seconds. The weak
    // reference turns this into a no-op if something else destroyed the copy first.
    engine::StartRoutine(this,
                         engine::Routine().WaitSeconds(interval * static_cast<float>(lifetime)).Then([weak] {
                             if (engine::GameObject* go = weak.Get()) {
                                 engine::Destroy(go);
                             }
                         }));
    engine::StartRoutine(this, engine::Routine().WaitSeconds(interval).Then([this] { SpawnNext(); }));
}

void DemoTracer::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Field("reportEvery", reportEvery);
}

namespace {
std::string Stamp() {
    return "[frame " + std::to_string(engine::Time::FrameCount()) + "] ";
}
}  // namespace

void DemoTracer::Awake() {
    engine::Log::Info(Stamp() + gameObject()->Path() + " awake");
}

void DemoTracer::Start() {
    engine::Log::Info(Stamp() + gameObject()->Path() + " start");
}

void DemoTracer::Update() {
    // Testing for a positive value first also keeps a zero reportEvery out of the modulo.
    if (reportEvery > 0 && engine::Time::FrameCount() % reportEvery == 0) {
        int objects = 0;
        GetScene()->Walk([&](engine::GameObject*) {
            ++objects;
            return true;
        });
        const engine::Vec3 p = transform()->Position();
        // Times and coordinates are cut to five characters, not rounded: 12.345678 prints as
        // 12.34.
        engine::Log::Info(Stamp() + "t=" + std::to_string(engine::Time::GameTime()).substr(0, 5) + "s, " +
                          std::to_string(objects) + " objects, " + gameObject()->Name() + " at (" +
                          std::to_string(p.x).substr(0, 5) + ", " + std::to_string(p.z).substr(0, 5) + ")");
    }
}

void DemoTracer::OnDestroy() {
    engine::Log::Info(Stamp() + gameObject()->Path() + " destroyed");
}

}  // namespace hexhold::demo
