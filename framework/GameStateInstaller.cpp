/*
 * Assembles the game's states into a state machine and connects them to the bootstrap. Process
 * creates a state per component, adds them all to the machine, subscribes them to its events and
 * only then resolves the states they borrow. The launch list and the machine are handed over at
 * the end.
 */
#include "framework/GameStateInstaller.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "framework/BootstrapAccess.h"
#include "framework/ConfigurationError.h"
#include "framework/CorvexExtensions.h"
#include "framework/GameStateComponent.h"

namespace Vantor {

ENGINE_REGISTER(GameStateInstaller)

void GameStateInstaller::Describe(engine::Fields& f) {
    Installer::Describe(f);
    f.Field("useArray", useArray);
    f.Field("firstGameState", firstGameState);
    f.Field("gameStatesOrder", gameStatesOrder);
}

void GameStateInstaller::Process() {
    Bootstrap& bootstrap = BootstrapAccess::Require("GameStateInstaller");
    // With useArray off and firstGameState set to Menu, the list is just {Menu}.
    std::vector<GameStateID> launch = useArray ? gameStatesOrder : std::vector<GameStateID>{firstGameState};

    std::vector<GameStateComponent*> components = GetScene()->FindObjectsOfType<GameStateComponent>();
    std::vector<std::shared_ptr<GameState>> states;
    for (std::size_t i = 0; i < components.size(); ++i) {
        // Duplicates must be stopped here: AddState silently keeps the first state of a key, so
        // the second would be subscribed without the machine owning it.
        for (std::size_t j = 0; j < i; ++j) {
            if (components[j]->ID() == components[i]->ID()) {
                throw ConfigurationError("GameStateInstaller: two game states with the id '" +
                                         CorvexExtensions::GetName(components[i]->ID()) + "', on '" +
                                         components[j]->gameObject()->Path() + "' and '" +
                                         components[i]->gameObject()->Path() + "'");
            }
        }
        states.push_back(components[i]->CreateState());
    }

    // The machine must hold every state before HandleSharedStates, since a component may borrow
    // one that is found later in the scene.
    InitializeFSM(components, states);
    for (std::size_t i = 0; i < components.size(); ++i) {
        SubscribeStateToEvents(bootstrap, states[i].get());
    }
    HandleSharedStates(components);

    // Set last, so a ConfigurationError above leaves the bootstrap's launch list and machine as
    // they were.
    BootstrapAccess::LaunchStates(bootstrap) = std::move(launch);
    BootstrapAccess::Fsm(bootstrap) = fsm_;
}

void GameStateInstaller::InitializeFSM(const std::vector<GameStateComponent*>& components,
                                       const std::vector<std::shared_ptr<GameState>>& states) {
    fsm_ = std::make_shared<GameStateMachine>();
    for (std::size_t i = 0; i < components.size(); ++i) {
        fsm_->AddState(components[i]->ID(), states[i]);
    }
}

void GameStateInstaller::SubscribeStateToEvents(Bootstrap& bootstrap, GameState* state) {
    // The machine owns the states and the bootstrap owns the machine, so the plain pointers outlive these
    // subscriptions.
    fsm_->OnStateEnter.Subscribe([state](GameStateID id) { state->EnterState(id); });
    fsm_->OnStateExit.Subscribe([state](GameStateID id) { state->ExitState(id); });
    // Each state gets the start and end events directly and also through the states that borrow
    // it; the one-shot lists keep its systems from running twice.
    BootstrapAccess::GameStartEvent(bootstrap).Subscribe([state] { state->GameStart(); });
    BootstrapAccess::GameEndEvent(bootstrap).Subscribe([state] { state->GameEnd(); });
}

void GameStateInstaller::HandleSharedStates(const std::vector<GameStateComponent*>& components) {
    auto lookup = [this](const GameStateComponent& owner, GameStateID id) {
        // Checked before GetState, whose own error would name only the missing key and not the
        // component that lists it.
        if (!fsm_->HasState(id)) {
            throw ConfigurationError("GameStateInstaller: the state '" +
                                     CorvexExtensions::GetName(owner.ID()) + "' on '" +
                                     owner.gameObject()->Path() + "' lists the additional state '" +
                                     CorvexExtensions::GetName(id) + "', which no state component declares");
        }
        return &fsm_->GetState(id);
    };
    for (GameStateComponent* component : components) {
        if (!component->UseAdditionalStates()) {
            continue;
        }
        GameState& state = fsm_->GetState(component->ID());
        std::vector<GameState*> begin;
        for (GameStateID id : component->AdditionalStatesInTheBegining()) {
            begin.push_back(lookup(*component, id));
        }
        std::vector<GameState*> end;
        for (GameStateID id : component->AdditionalStatesInTheEnd()) {
            end.push_back(lookup(*component, id));
        }
        // Borrowing goes one level deep: if Game borrows Pause and Pause borrows Shop, Game
        // dispatches to Pause's systems but not to Shop's. The order in which components are
        // handled therefore does not change the result.
        state.JoinStates(begin, end);
    }
}

}  // namespace Vantor
