#pragma once
// One game state at run time: its own systems, the states whose systems it dispatches (its additional states
// before and after it), and the prepared dispatch lists. Which callbacks a system implements is decided once,
// when the state is built, from the record its class made at registration; per-frame dispatch only walks the
// prepared lists.
//
// The lists are built in two phases: the event lists (game start, state enter, init, state exit, game end) at
// once; the per-frame lists (update, late update, fixed update, tick) when the main loop next runs its queue,
// so the start-up pass stays short. Until then per-frame dispatch reaches no system. Without a running loop
// both phases run at once.
//
// OnGameStart, OnInit and OnGameEnd are one-shot: each covered state's list is taken before it runs, so a
// state that several states include (or a re-entrant entry) runs them only once.
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/GameStateID.h"
#include "framework/IGameSystem.h"

namespace Vantor {

// A system in a dispatch list. A system whose object has been destroyed is skipped.
struct SystemRef {
    IGameSystem* system = nullptr;
    std::uint64_t objectId = 0;  // 0 when the system is not an engine object

    bool Alive() const;
};

class GameState {
  public:
    struct Data {
        std::vector<SystemRef> GameStartingSystems;
        std::vector<SystemRef> StateEnteringSystems;
        std::vector<SystemRef> InitingSystems;
        std::vector<SystemRef> UpdatingSystems;
        std::vector<SystemRef> LateUpdatingSystems;
        std::vector<SystemRef> FixedUpdatingSystems;
        std::vector<SystemRef> TickingSystems;
        std::vector<SystemRef> StateExitingSystems;
        std::vector<SystemRef> GameEndingSystems;
    };

    // Throws std::logic_error for a game system whose class was not registered as one.
    GameState(GameStateID id, std::vector<IGameSystem*> systems);
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    GameStateID ID() const { return id_; }
    const std::vector<GameState*>& StatesIncludingSubstates() const { return states_; }
    const std::vector<IGameSystem*>& Systems() const { return systems_; }
    const Data& data() const { return data_; }
    bool PerFrameListsBuilt() const { return perFrameBuilt_; }

    // StatesIncludingSubstates becomes `begin`, then what it was, then `end`.
    void JoinStates(const std::vector<GameState*>& begin, const std::vector<GameState*>& end);

    // One-shot, over every covered state.
    void GameStart();
    void Init();
    void GameEnd();
    // Act only when `id` is this state's: entering runs Init first, then this state's own OnStateEnter
    // systems.
    void EnterState(GameStateID id);
    void ExitState(GameStateID id);
    // Over every covered state: begin states, this one, end states.
    void Update();
    void LateUpdate();
    void FixedUpdate();

  private:
    void BuildEventLists();
    void BuildPerFrameLists();
    // A system that throws ends the pass; what it threw comes out as an engine::CallbackError naming it.
    static void Run(const std::vector<SystemRef>& list, void (IGameSystem::*callback)(), const char* name);
    static void RunOnce(std::vector<SystemRef>& list, void (IGameSystem::*callback)(), const char* name);

    GameStateID id_;
    std::vector<IGameSystem*> systems_;
    std::vector<SystemRef> refs_;
    std::vector<std::uint32_t> callbacks_;
    std::vector<GameState*> states_;
    Data data_;
    bool perFrameBuilt_ = false;
    // The deferred phase holds this weakly, so a state gone before the queue runs is left alone.
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

}  // namespace Vantor
