#pragma once
// The framework's side of the bootstrap: installers, the UI manager and the data inspector reach the launch
// states, the systems, the items to inject, the state machine and the six events through here. Game code does
// not include this header.
#include <memory>
#include <string>
#include <vector>

#include "framework/Bootstrap.h"
#include "framework/ConfigurationError.h"

namespace Vantor {

class BootstrapAccess {
  public:
    BootstrapAccess() = delete;

    static std::vector<GameStateID>& LaunchStates(Bootstrap& b) { return b.launchStates_; }
    static const std::vector<GameSystem*>& Systems(const Bootstrap& b) { return b.systems_; }
    static std::vector<engine::Object*>& ItemsToInject(Bootstrap& b) { return b.itemsToInject_; }
    static std::shared_ptr<GameStateMachine>& Fsm(Bootstrap& b) { return b.fsm_; }
    static GameConfig* Config(const Bootstrap& b) { return b.config_; }
    static void SetConfig(Bootstrap& b, GameConfig* config) { b.config_ = config; }
    // Hands a record made during start-up to the bootstrap, which keeps it for this scene load.
    static void Keep(Bootstrap& b, std::unique_ptr<engine::Object> record) {
        b.owned_.push_back(std::move(record));
    }

    static Event<>& GamePreStartEvent(Bootstrap& b) { return b.gamePreStartEvent_; }
    static Event<>& GameStartEvent(Bootstrap& b) { return b.gameStartEvent_; }
    static Event<>& GameEndEvent(Bootstrap& b) { return b.gameEndEvent_; }
    static Event<>& SaveEvent(Bootstrap& b) { return b.saveEvent_; }
    static Event<GameStateID>& StateEnterEvent(Bootstrap& b) { return b.stateEnterEvent_; }
    static Event<GameStateID>& StateExitEvent(Bootstrap& b) { return b.stateExitEvent_; }

    // The bootstrap of the scene, or ConfigurationError naming `who` needs one.
    static Bootstrap& Require(const char* who) {
        Bootstrap* b = Bootstrap::Instance();
        if (b == nullptr) {
            throw ConfigurationError(std::string(who) + " needs a Bootstrap in the scene");
        }
        return *b;
    }
};

}  // namespace Vantor
