/*
 * Builds the game's start-up state in a fixed sequence, then drives the current state each tick.
 * `itemsToInject_` links the steps: Start seeds it, code run by the installers can extend it
 * through BootstrapAccess, and the records are looked up in it afterwards. State changes go
 * through ChangeGameState, which keeps `currentState_` and `lastState_` in step with the state
 * machine.
 */
#include "framework/Bootstrap.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/scene_io/SceneManager.h"
#include "framework/ConfigurationError.h"
#include "framework/IInstaller.h"

namespace Vantor {

ENGINE_REGISTER_ORDER(Bootstrap, 500)

Bootstrap::Bootstrap() = default;
Bootstrap::~Bootstrap() = default;

void Bootstrap::Describe(engine::Fields& f) {
    Component::Describe(f);
    f.Field("config", config_);
}

void Bootstrap::Start() {
    itemsToInject_.push_back(config_);
    auto gameData = std::make_unique<::GameData>();
    // The raw pointer is listed before ownership moves to `owned_`; the move leaves the object
    // where it is, so the pointer stays valid.
    itemsToInject_.push_back(gameData.get());
    owned_.push_back(std::move(gameData));

    // Systems come first so that installers already find them registered.
    RegisterSystems();
    ProcessInstallers();

    gameData_ = FirstItemOfExactly<::GameData>();
    playerData_ = FirstItemOfExactly<::PlayerData>();
    if (playerData_ == nullptr) {
        throw ConfigurationError(
            "Bootstrap: no PlayerData among the items to inject; the scene needs an active "
            "PlayerDataInstaller");
    }

    // Both records are resolved by now, so handlers of either event can read them.
    gamePreStartEvent_.Invoke();
    gameStartEvent_.Invoke();
    LaunchStates();
    // Set last: a throw in any earlier step leaves forwarding off, even if a launch state was
    // already entered.
    running_ = true;
}

void Bootstrap::RegisterSystems() {
    for (GameSystem* system : GetScene()->FindObjectsOfType<GameSystem>()) {
        if (GameSystem* existing = FindSystem(system->GetType())) {
            throw ConfigurationError("Bootstrap: two active game systems of class '" +
                                     system->GetType().name + "', on '" + existing->gameObject()->Path() +
                                     "' and '" + system->gameObject()->Path() + "'");
        }
        systems_.push_back(system);
    }
}

void Bootstrap::ProcessInstallers() {
    std::vector<IInstaller*> installers = GetScene()->FindObjectsOfType<IInstaller>();
    std::stable_sort(installers.begin(), installers.end(),
                     [](const IInstaller* a, const IInstaller* b) { return a->Order() < b->Order(); });
    for (IInstaller* installer : installers) {
        installer->Process();
    }
}

void Bootstrap::LaunchStates() {
    // A copy: an installer or a system may not change the list under the loop.
    const std::vector<GameStateID> launch = launchStates_;
    for (GameStateID id : launch) {
        // With launch states A and B, A is entered and left again, so B ends up current and A
        // last.
        ChangeGameState(id);
    }
}

void Bootstrap::ChangeGameState(GameStateID id) {
    if (!fsm_) {
        throw ConfigurationError(
            "Bootstrap: no game states to change to; the scene needs a GameStateInstaller");
    }
    if (currentState_ != nullptr) {
        stateExitEvent_.Invoke(currentState_->ID());
        lastState_ = currentState_;
    }
    // `currentState_` moves only after the enter event, so handlers should take the new state from
    // the event's argument; GetCurrentGamestateID still gives the one being left. If the change
    // throws, `currentState_` keeps its old value.
    fsm_->ChangeState(id);
    stateEnterEvent_.Invoke(id);
    currentState_ = fsm_->CurrentState();
}

void Bootstrap::GameRestart(int sceneIndex) {
    gameEndEvent_.Invoke();
    saveEvent_.Invoke();
    engine::SceneManager::LoadScene(sceneIndex);
}

void Bootstrap::SaveGame() {
    saveEvent_.Invoke();
}

GameStateID Bootstrap::GetCurrentGamestateID() const {
    if (currentState_ == nullptr) {
        throw std::logic_error("GetCurrentGamestateID: no game state has been entered yet");
    }
    return currentState_->ID();
}

GameStateID Bootstrap::GetLastGamestateID() const {
    if (lastState_ == nullptr) {
        throw std::logic_error("GetLastGamestateID: the game state has not changed twice yet");
    }
    return lastState_->ID();
}

void Bootstrap::Update() {
    // The null check covers a start-up with no launch states, which runs without a current state.
    if (running_ && currentState_ != nullptr) {
        currentState_->Update();
    }
}

void Bootstrap::LateUpdate() {
    if (running_ && currentState_ != nullptr) {
        currentState_->LateUpdate();
    }
}

void Bootstrap::FixedUpdate() {
    if (running_ && currentState_ != nullptr) {
        currentState_->FixedUpdate();
    }
}

GameSystem* Bootstrap::FindSystem(const engine::TypeInfo& type) const {
    for (GameSystem* system : systems_) {
        // Compares type identity, so asking for a base class does not find a system of a derived
        // class.
        if (&system->GetType() == &type) {
            return system;
        }
    }
    return nullptr;
}

}  // namespace Vantor
