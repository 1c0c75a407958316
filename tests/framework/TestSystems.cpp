/*
 * Implements the systems and installer that the framework tests observe. Callbacks append
 * "object.callback" entries to one shared list, and TraceOf filters that list by suffix so a test
 * can compare order across objects. The Describe overrides expose fields to the engine, each
 * calling its base first so that inherited fields stay described. TutorStepSystem is driven by a
 * signal instead and saves after every step.
 */
#include "TestSystems.h"

#include <stdexcept>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/signals/Signals.h"
#include "framework/DontDestroySingleton.h"
#include "model/GameSignals.h"

namespace framework_test {

// One list for the whole process, built on the first call. Entries stay until someone clears them,
// so a test that wants only later callbacks must call clear() first.
std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

std::vector<std::string> TraceOf(const std::string& suffix) {
    std::vector<std::string> out;
    for (const std::string& entry : Trace()) {
        // The length test comes first because the unsigned subtraction would wrap for an entry
        // shorter than the suffix. For "MenuTrace.OnInit" and ".OnInit" the comparison starts at
        // 16 - 7 = 9.
        if (entry.size() >= suffix.size() &&
            entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) == 0) {
            out.push_back(entry);
        }
    }
    return out;
}

VANTOR_REGISTER_SYSTEM(TraceSystem)
VANTOR_REGISTER_SYSTEM(SystemA)
VANTOR_REGISTER_SYSTEM(SystemB)
VANTOR_REGISTER_SYSTEM(SystemC)
VANTOR_REGISTER_SYSTEM(SystemD)
VANTOR_REGISTER_SYSTEM(SystemE)
VANTOR_REGISTER_SYSTEM(FailingSystem)
VANTOR_REGISTER_SYSTEM(InitOnlySystem)
VANTOR_REGISTER_SYSTEM(UpdateBaseSystem)
VANTOR_REGISTER_SYSTEM(InheritsUpdateSystem)
ENGINE_REGISTER(UnrecordedSystem)
ENGINE_REGISTER(TestAsset)
VANTOR_REGISTER_SYSTEM(InjectProbeSystem)
VANTOR_REGISTER_SYSTEM(PrivateBaseSystem)
VANTOR_REGISTER_SYSTEM(PrivateDerivedSystem)
ENGINE_REGISTER(OrderedInstaller)
ENGINE_REGISTER(ResultScreen)
ENGINE_REGISTER(MenuScreen)
VANTOR_REGISTER_SYSTEM(ScreenUserSystem)
VANTOR_REGISTER_SYSTEM(TutorStepSystem)
ENGINE_REGISTER(TestSingleton)

void FailingSystem::OnInit() {
    TraceSystem::OnInit();
    // The base call has already written the trace entry, so a failing callback still shows up as
    // having run. OnUpdate below keeps the same order.
    if (failInit) {
        throw std::runtime_error("init broke");
    }
}
void FailingSystem::OnUpdate() {
    TraceSystem::OnUpdate();
    if (failUpdate) {
        throw std::runtime_error("update broke");
    }
}

void TraceSystem::Note(const char* callback) {
    Trace().push_back(gameObject()->Name() + "." + callback);
}

void TraceSystem::OnGameStart() {
    // Sampled here and stored, because looking at the pointers later could not show whether they
    // were set in time for this callback. Only player and game are checked, not config.
    injectedAtGameStart = player != nullptr && game != nullptr;
    Note("OnGameStart");
}
void TraceSystem::OnStateEnter() {
    Note("OnStateEnter");
}
void TraceSystem::OnInit() {
    Note("OnInit");
}
void TraceSystem::OnUpdate() {
    Note("OnUpdate");
}
void TraceSystem::OnLateUpdate() {
    Note("OnLateUpdate");
}
void TraceSystem::OnFixedUpdate() {
    Note("OnFixedUpdate");
}
void TraceSystem::OnCustomTick() {
    Note("OnCustomTick");
}
void TraceSystem::OnStateExit() {
    Note("OnStateExit");
}
void TraceSystem::OnGameEnd() {
    Note("OnGameEnd");
}

void InitOnlySystem::OnInit() {
    Trace().push_back(gameObject()->Name() + ".OnInit");
}

void UpdateBaseSystem::OnUpdate() {
    Trace().push_back(gameObject()->Name() + ".OnUpdate");
}

void InjectProbeSystem::Describe(engine::Fields& f) {
    GameSystem::Describe(f);
    f.Field("designerConfig", designerConfig);
    f.Field("anything", anything);
    f.Field("asset", asset);
    f.Field("configs", configs);
}

void PrivateBaseSystem::Describe(engine::Fields& f) {
    GameSystem::Describe(f);
    f.Field("shared", shared_, engine::kRuntime);
    // Same type as shared_, so kPrivate is the only difference in how the two are described.
    // PrivateDerivedSystem adds no Describe and inherits both entries.
    f.Field("hidden", hidden_, engine::kRuntime | engine::kPrivate);
}

void OrderedInstaller::Process() {
    Trace().push_back(gameObject()->Name() + ".Process");
}

void OrderedInstaller::Describe(engine::Fields& f) {
    Installer::Describe(f);
    f.Field("order", order);
}

void ScreenUserSystem::Describe(engine::Fields& f) {
    GameSystemWithScreen::Describe(f);
    f.Field("menu", menu, engine::kRuntime);
}

void TutorStepSystem::OnInit() {
    engine::Signals::Get<TutorSignal>().AddListener(this, &TutorStepSystem::NextStep);
}

void TutorStepSystem::OnDestroy() {
    // Must name the same object and method as AddListener in OnInit; otherwise the signal would
    // keep a listener for a destroyed system.
    engine::Signals::Get<TutorSignal>().RemoveListener(this, &TutorStepSystem::NextStep);
}

void TutorStepSystem::NextStep() {
    // Steps to the next enum value, for example from waitingAttackChance to attack. player must
    // have been injected before the first signal arrives.
    player->tutorState = static_cast<ETutorState>(static_cast<int>(player->tutorState) + 1);
    Vantor::Bootstrap::Instance()->SaveGame();
}

}  // namespace framework_test
