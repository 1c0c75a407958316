#pragma once
// Game systems, installers, screens and assets used by the framework tests. Systems write
// "<object name>.<callback>" into Trace() so a test can read what ran, in order.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "framework/Bootstrap.h"
#include "framework/GameSystem.h"
#include "framework/GameSystemWithScreen.h"
#include "framework/Installer.h"
#include "framework/Singleton.h"
#include "framework/UIScreen.h"

namespace framework_test {

std::vector<std::string>& Trace();
// The entries of Trace() that end with `suffix` (".OnInit"), in order.
std::vector<std::string> TraceOf(const std::string& suffix);

// Implements all nine callbacks.
class TraceSystem : public Vantor::GameSystem {
    ENGINE_OBJECT(TraceSystem, Vantor::GameSystem)

  public:
    void OnGameStart() override;
    void OnStateEnter() override;
    void OnInit() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnFixedUpdate() override;
    void OnCustomTick() override;
    void OnStateExit() override;
    void OnGameEnd() override;

    PlayerData* Player() const { return player; }
    GameConfig* Config() const { return config; }
    GameData* Game() const { return game; }
    // Whether the shared records were there when OnGameStart ran.
    bool injectedAtGameStart = false;

  protected:
    void Note(const char* callback);
};

// Distinct classes, so several of them can live in one scene (one system per class).
#define FRAMEWORK_TEST_TRACE_SYSTEM(Name)   \
    class Name final : public TraceSystem { \
        ENGINE_OBJECT(Name, TraceSystem)    \
    };
FRAMEWORK_TEST_TRACE_SYSTEM(SystemA)
FRAMEWORK_TEST_TRACE_SYSTEM(SystemB)
FRAMEWORK_TEST_TRACE_SYSTEM(SystemC)
FRAMEWORK_TEST_TRACE_SYSTEM(SystemD)
FRAMEWORK_TEST_TRACE_SYSTEM(SystemE)
#undef FRAMEWORK_TEST_TRACE_SYSTEM

// Traces like the others and throws from OnInit or OnUpdate when told to.
class FailingSystem final : public TraceSystem {
    ENGINE_OBJECT(FailingSystem, TraceSystem)

  public:
    bool failInit = false;
    bool failUpdate = false;
    void OnInit() override;
    void OnUpdate() override;
};

// Overrides OnInit only.
class InitOnlySystem final : public Vantor::GameSystem {
    ENGINE_OBJECT(InitOnlySystem, Vantor::GameSystem)

  public:
    void OnInit() override;
};

// Overrides OnUpdate; the derived class inherits the override.
class UpdateBaseSystem : public Vantor::GameSystem {
    ENGINE_OBJECT(UpdateBaseSystem, Vantor::GameSystem)

  public:
    void OnUpdate() override;
};

class InheritsUpdateSystem final : public UpdateBaseSystem {
    ENGINE_OBJECT(InheritsUpdateSystem, UpdateBaseSystem)
};

// Registered as a plain component (ENGINE_REGISTER): a mistake the state build reports.
class UnrecordedSystem final : public Vantor::GameSystem {
    ENGINE_OBJECT(UnrecordedSystem, Vantor::GameSystem)

  public:
    void OnUpdate() override {}
};

// A designer data asset for additionalInjections.
class TestAsset final : public engine::Object {
    ENGINE_OBJECT(TestAsset, engine::Object)
};

// Fields of several kinds for injection.
class InjectProbeSystem final : public Vantor::GameSystem {
    ENGINE_OBJECT(InjectProbeSystem, Vantor::GameSystem)

  public:
    GameConfig* designerConfig = nullptr;  // set in the scene to another asset
    engine::Object* anything = nullptr;    // the most general reference type
    TestAsset* asset = nullptr;
    std::vector<GameConfig*> configs;  // a list is not a field of an injectable type
    PlayerData* Player() const { return player; }

    void Describe(engine::Fields& f) override;
};

// A base class with a field of its own that it keeps private.
class PrivateBaseSystem : public Vantor::GameSystem {
    ENGINE_OBJECT(PrivateBaseSystem, Vantor::GameSystem)

  public:
    GameConfig* Hidden() const { return hidden_; }
    GameConfig* Shared() const { return shared_; }
    void Describe(engine::Fields& f) override;

  protected:
    GameConfig* shared_ = nullptr;

  private:
    GameConfig* hidden_ = nullptr;
};

class PrivateDerivedSystem final : public PrivateBaseSystem {
    ENGINE_OBJECT(PrivateDerivedSystem, PrivateBaseSystem)
};

// Runs Process in its Order and notes it.
class OrderedInstaller final : public Vantor::Installer {
    ENGINE_OBJECT(OrderedInstaller, Vantor::Installer)

  public:
    std::int32_t order = 0;
    std::int32_t Order() const override { return order; }
    void Process() override;
    void Describe(engine::Fields& f) override;
};

class ResultScreen final : public Vantor::UIScreen {
    ENGINE_OBJECT(ResultScreen, Vantor::UIScreen)

  public:
    int subscribed = 0;
    void Subscribe() override { ++subscribed; }
};

class MenuScreen final : public Vantor::UIScreen {
    ENGINE_OBJECT(MenuScreen, Vantor::UIScreen)
};

class ScreenUserSystem final : public Vantor::GameSystemWithScreen<ResultScreen> {
    ENGINE_OBJECT(ScreenUserSystem, Vantor::GameSystemWithScreen<ResultScreen>)

  public:
    ResultScreen* Screen() const { return screen; }
    MenuScreen* menu = nullptr;
    void Describe(engine::Fields& f) override;
};

// Advances the tutorial by one step per TutorSignal and saves, like the tutorial does. Listens from OnInit
// until it is destroyed.
class TutorStepSystem final : public Vantor::GameSystem {
    ENGINE_OBJECT(TutorStepSystem, Vantor::GameSystem)

  public:
    void OnInit() override;
    void OnUpdate() override { ++updates; }
    void OnDestroy() override;
    void NextStep();
    PlayerData* Player() const { return player; }
    int updates = 0;
};

class TestSingleton final : public Vantor::Singleton<TestSingleton> {
    ENGINE_OBJECT(TestSingleton, Vantor::Singleton<TestSingleton>)

  public:
    std::vector<std::string> warned;

  protected:
    void WarnAboutDuplicate(engine::GameObject* duplicate) override { warned.push_back(duplicate->Name()); }
};

}  // namespace framework_test
