#pragma once
// The one component through which the game's logic starts and runs. Once, before the first frame (after the
// Start of ordinary components, execution order 500), it:
//   1. puts the configuration and a new GameData into the items to inject;
//   2. registers every active game system by its concrete class;
//   3. runs the installers by ascending Order (a stable sort: equal Orders keep scene order);
//   4. resolves GameData and PlayerData from the items to inject;
//   5. raises the pre-start event (injection), then the start event (OnGameStart);
//   6. enters the launch states in order.
// Afterwards it forwards every frame, late-frame pass and physics step to the current state. A configuration
// fault throws ConfigurationError and nothing after it runs (no further step, no forwarding).
//
// Game code uses PlayerData(), GameData(), SaveGame, GetSystem, ChangeGameState, GameRestart and the two
// state ids. The rest (launch states, systems, items to inject, the state machine, the six events) is for the
// framework, through BootstrapAccess.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "framework/Event.h"
#include "framework/FSMProcessor.h"
#include "framework/GameState.h"
#include "framework/GameStateID.h"
#include "framework/GameSystem.h"
#include "framework/Singleton.h"
#include "model/GameConfig.h"
#include "model/GameData.h"
#include "model/PlayerData.h"

namespace Vantor {

using GameStateMachine = FSMProcessor<GameStateID, GameState>;

class Bootstrap final : public Singleton<Bootstrap> {
    ENGINE_OBJECT(Bootstrap, Singleton<Bootstrap>)
    friend class BootstrapAccess;

  public:
    Bootstrap();
    ~Bootstrap() override;

    // The records resolved at start-up; null before.
    ::PlayerData* PlayerData() const { return playerData_; }
    ::GameData* GameData() const { return gameData_; }

    // Leaves the current state (StateExitEvent, then its systems' OnStateExit) and enters `id` (OnInit on the
    // first entry, OnStateEnter, then StateEnterEvent). Entering the current state again is not short-cut.
    // ConfigurationError for an id no state declares (after the exit has run).
    void ChangeGameState(GameStateID id);
    // Raises the end event, then the save event, then asks for the scene with that build index at the end of
    // the frame.
    void GameRestart(int sceneIndex);
    // Raises the save event.
    void SaveGame();

    // The system registered under exactly class T (never null); std::out_of_range when there is none.
    template <class T>
    T* GetSystem() const;

    // std::logic_error before the first (or, for the last, the second) state change.
    GameStateID GetCurrentGamestateID() const;
    GameStateID GetLastGamestateID() const;

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void Describe(engine::Fields& f) override;

  private:
    void RegisterSystems();
    void ProcessInstallers();
    void LaunchStates();
    GameSystem* FindSystem(const engine::TypeInfo& type) const;
    template <class T>
    T* FirstItemOfExactly() const;

    GameConfig* config_ = nullptr;
    ::PlayerData* playerData_ = nullptr;
    ::GameData* gameData_ = nullptr;
    std::vector<GameStateID> launchStates_;
    // In scene order, one per concrete class.
    std::vector<GameSystem*> systems_;
    std::vector<engine::Object*> itemsToInject_;
    // The records this scene load made (its GameData and PlayerData); they die with the bootstrap.
    std::vector<std::unique_ptr<engine::Object>> owned_;
    Event<> gamePreStartEvent_;
    Event<> gameStartEvent_;
    Event<> gameEndEvent_;
    Event<> saveEvent_;
    Event<GameStateID> stateEnterEvent_;
    Event<GameStateID> stateExitEvent_;
    std::shared_ptr<GameStateMachine> fsm_;
    GameState* currentState_ = nullptr;
    GameState* lastState_ = nullptr;
    bool running_ = false;
};

template <class T>
T* Bootstrap::GetSystem() const {
    if (GameSystem* system = FindSystem(T::StaticType())) {
        return static_cast<T*>(system);
    }
    throw std::out_of_range("GetSystem: no game system of class '" + T::StaticType().name +
                            "' is registered");
}

template <class T>
T* Bootstrap::FirstItemOfExactly() const {
    for (engine::Object* item : itemsToInject_) {
        if (item != nullptr && &item->GetType() == &T::StaticType()) {
            return static_cast<T*>(item);
        }
    }
    return nullptr;
}

}  // namespace Vantor
