#pragma once
// Components of the engine demo scene (not the game): they exercise the frame loop, routines, templates and
// destruction, and print what happens so a headless run shows the engine at work.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Prefab;
}

namespace hexhold::demo {

// Turns its object about the vertical axis.
class DemoRotator : public engine::Component {
    ENGINE_OBJECT(DemoRotator, engine::Component)

  public:
    float degreesPerSecond = 90.0f;
    void Describe(engine::Fields& fields) override;
    void Update() override;
};

// Every `interval` seconds of game time copies `prefab` at the next slot of a ring and destroys the copy made
// `lifetime` copies earlier.
class DemoSpawner : public engine::Component {
    ENGINE_OBJECT(DemoSpawner, engine::Component)

  public:
    engine::Prefab* prefab = nullptr;
    float interval = 0.5f;
    std::int32_t lifetime = 3;
    float ringRadius = 6.0f;
    void Describe(engine::Fields& fields) override;
    void Start() override;

  private:
    void SpawnNext();
    std::int32_t spawned_ = 0;
};

// Prints a line when it wakes, starts and is destroyed, and every `reportEvery` frames.
class DemoTracer : public engine::Component {
    ENGINE_OBJECT(DemoTracer, engine::Component)

  public:
    std::int32_t reportEvery = 30;
    void Describe(engine::Fields& fields) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace hexhold::demo
