#pragma once
// Builds the game states from the state components of the scene, the state machine that holds them, and the
// launch list, and hands the machine and the list to the bootstrap. Every state follows every state change of
// the machine (acting on its own id only) and the bootstrap's start and end events. Order 1.
//
// ConfigurationError for two state components with one id, or an additional state id no component declares.
#include <memory>
#include <vector>

#include "framework/Bootstrap.h"
#include "framework/GameState.h"
#include "framework/GameStateID.h"
#include "framework/Installer.h"

namespace Vantor {

class GameStateComponent;

class GameStateInstaller final : public Installer {
    ENGINE_OBJECT(GameStateInstaller, Installer)

  public:
    // The launch list is gameStatesOrder when on, [firstGameState] when off.
    bool useArray = false;
    GameStateID firstGameState = GameStateID::Loading;
    std::vector<GameStateID> gameStatesOrder;

    std::int32_t Order() const override { return 1; }
    void Process() override;

    // The machine built by Process (shared with the bootstrap).
    const std::shared_ptr<GameStateMachine>& fsm() const { return fsm_; }

    void Describe(engine::Fields& f) override;

  private:
    void InitializeFSM(const std::vector<GameStateComponent*>& components,
                       const std::vector<std::shared_ptr<GameState>>& states);
    void SubscribeStateToEvents(Bootstrap& bootstrap, GameState* state);
    void HandleSharedStates(const std::vector<GameStateComponent*>& components);

    std::shared_ptr<GameStateMachine> fsm_;
};

}  // namespace Vantor
