#pragma once
// Small classes the scene_io tests load from files: one component with a field of every kind, probes that
// record their hooks, and an asset class.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/scene_io/Prefab.h"

namespace scene_io_test {

enum class ECellKind { empty = 0, player = 1, enemy = 2 };

// Hooks in the order they ran, as "Awake <path>" / "OnDestroy <path>".
std::vector<std::string>& HookLog();

struct Stats {
    std::int32_t hp = 10;
    float speed = 1.5f;
    std::vector<std::int32_t> levels;
    void Describe(engine::Fields& f) {
        f.Field("hp", hp);
        f.Field("speed", speed);
        f.Field("levels", levels);
    }
};

// An interface a reference field can hold.
class ITarget {
  public:
    virtual ~ITarget() = default;
};

class Marker : public engine::Component {
    ENGINE_OBJECT(Marker, engine::Component)

  public:
    std::int32_t id = 0;
    void Describe(engine::Fields& f) override;
};

class Targetable : public engine::Component, public ITarget {
    ENGINE_OBJECT(Targetable, engine::Component)
};

class TestConfig : public engine::Object {
    ENGINE_OBJECT(TestConfig, engine::Object)

  public:
    std::int32_t cellCost = 0;
    engine::Color playerColour{0.0f};
    std::string title;
    TestConfig* fallback = nullptr;
    engine::Prefab* cellPrefab = nullptr;
    void Describe(engine::Fields& f) override;
};

class Everything : public engine::Component {
    ENGINE_OBJECT(Everything, engine::Component)

  public:
    bool flag = false;
    std::int32_t count = 7;
    float ratio = 0.5f;
    std::string label = "default";
    engine::Vec2 offset{0.0f};
    engine::Vec3 target{0.0f};
    engine::Vec4 weights{0.0f};
    engine::Color tint{1.0f};
    engine::Quat spin{1.0f, 0.0f, 0.0f, 0.0f};
    ECellKind kind = ECellKind::empty;
    std::vector<std::int32_t> numbers;
    std::vector<Stats> waves;
    Stats stats;
    engine::GameObject* other = nullptr;
    engine::Transform* anchor = nullptr;
    Marker* marker = nullptr;
    std::vector<Marker*> markers;
    ITarget* focus = nullptr;
    TestConfig* config = nullptr;
    engine::Prefab* spawn = nullptr;
    std::int32_t runtimeCounter = 0;
    void Describe(engine::Fields& f) override;
};

// Logs Awake and OnDestroy, and whether its references were already set when Awake ran.
class AwakeProbe : public engine::Component {
    ENGINE_OBJECT(AwakeProbe, engine::Component)

  public:
    engine::GameObject* peer = nullptr;
    Everything* sibling = nullptr;
    bool peerSetAtAwake = false;
    void Describe(engine::Fields& f) override;
    void Awake() override;
    void OnDestroy() override;
};

// Logs its Awake like AwakeProbe, then throws.
class FailingAwake : public engine::Component {
    ENGINE_OBJECT(FailingAwake, engine::Component)

  public:
    void Awake() override;
};

}  // namespace scene_io_test

ENGINE_ENUM(scene_io_test::ECellKind, {"empty", 0}, {"player", 1}, {"enemy", 2})
