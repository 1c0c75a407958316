/*
 * Sorts a state's systems into one list per callback and dispatches to them. The constructor reads
 * each system's callback bits once, and the bits then decide which lists the system joins.
 * Dispatch walks the covered states in order and passes each one's list to Run, which checks that
 * a system is alive before calling it.
 */
#include "framework/GameState.h"

#include <exception>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/loop/CallbackError.h"
#include "engine/loop/MainLoopQueue.h"
#include "framework/GameSystem.h"
#include "framework/SystemTypes.h"

namespace Vantor {

bool SystemRef::Alive() const {
    return objectId == 0 || engine::Object::FindById(objectId) != nullptr;
}

GameState::GameState(GameStateID id, std::vector<IGameSystem*> systems)
    : id_(id), systems_(std::move(systems)), states_{this} {
    BuildEventLists();
    // The job captures a plain this, so it must lock the weak pointer before it touches any
    // member.
    if (engine::MainLoopQueue* queue = engine::MainLoopQueue::Current()) {
        std::weak_ptr<char> alive = alive_;
        queue->Post([this, alive] {
            if (alive.lock()) {
                BuildPerFrameLists();
            }
        });
    } else {
        BuildPerFrameLists();
    }
}

void GameState::BuildEventLists() {
    for (IGameSystem* system : systems_) {
        const std::uint32_t bits = SystemTypes::CallbacksOf(*system);
        // A system that is no engine object gets id 0, which Alive always accepts, so its owner
        // must keep it valid as long as this state can dispatch.
        auto* object = dynamic_cast<engine::Object*>(system);
        const SystemRef ref{system, object != nullptr ? object->InstanceId() : 0};
        refs_.push_back(ref);
        callbacks_.push_back(bits);
        if (bits & kOnGameStart) {
            data_.GameStartingSystems.push_back(ref);
        }
        if (bits & kOnStateEnter) {
            data_.StateEnteringSystems.push_back(ref);
        }
        if (bits & kOnInit) {
            data_.InitingSystems.push_back(ref);
        }
        if (bits & kOnStateExit) {
            data_.StateExitingSystems.push_back(ref);
        }
        if (bits & kOnGameEnd) {
            data_.GameEndingSystems.push_back(ref);
        }
    }
}

void GameState::BuildPerFrameLists() {
    // refs_ and callbacks_ run in parallel, filled together in BuildEventLists. Working from the
    // stored bits means a system destroyed in the meantime is not touched here; it is listed and
    // later skipped by Run.
    for (std::size_t i = 0; i < refs_.size(); ++i) {
        const std::uint32_t bits = callbacks_[i];
        if (bits & kOnUpdate) {
            data_.UpdatingSystems.push_back(refs_[i]);
        }
        if (bits & kOnLateUpdate) {
            data_.LateUpdatingSystems.push_back(refs_[i]);
        }
        if (bits & kOnFixedUpdate) {
            data_.FixedUpdatingSystems.push_back(refs_[i]);
        }
        if (bits & kOnCustomTick) {
            data_.TickingSystems.push_back(refs_[i]);
        }
    }
    perFrameBuilt_ = true;
}

void GameState::JoinStates(const std::vector<GameState*>& begin, const std::vector<GameState*>& end) {
    std::vector<GameState*> joined(begin);
    // With begin {A} and end {B}, a new state S ends up with A, S, B. Only the named states are
    // added, not the states they have joined themselves.
    joined.insert(joined.end(), states_.begin(), states_.end());
    joined.insert(joined.end(), end.begin(), end.end());
    states_ = std::move(joined);
}

void GameState::Run(const std::vector<SystemRef>& list, void (IGameSystem::*callback)(), const char* name) {
    for (const SystemRef& ref : list) {
        // Checked right before each call, because an earlier callback in the same pass may have
        // destroyed this system.
        if (!ref.Alive()) {
            continue;
        }
        try {
            (ref.system->*callback)();
        } catch (const engine::CallbackError&) {
            throw;  // a nested dispatch already named the system that failed
        } catch (const std::exception& e) {
            // The rest of this pass is skipped, as before; the report names the system, not the bootstrap
            // that dispatched to it.
            const auto* component = dynamic_cast<const engine::Component*>(ref.system);
            // CallbackError needs a component to name, so for any other system the original
            // exception goes on unchanged.
            if (component == nullptr) {
                throw;
            }
            throw engine::CallbackError(name, *component, e.what());
        }
    }
}

void GameState::RunOnce(std::vector<SystemRef>& list, void (IGameSystem::*callback)(), const char* name) {
    // Empties the list before the first call, so a callback that leads back here finds nothing to
    // run again. If a system throws, those after it have been taken too and are not retried.
    const std::vector<SystemRef> taken = std::exchange(list, {});
    Run(taken, callback, name);
}

void GameState::GameStart() {
    // Iterates over a copy, so a callback that changes states_ through JoinStates does not
    // invalidate the loop.
    for (GameState* state : std::vector<GameState*>(states_)) {
        RunOnce(state->data_.GameStartingSystems, &IGameSystem::OnGameStart, "OnGameStart");
    }
}

void GameState::Init() {
    for (GameState* state : std::vector<GameState*>(states_)) {
        RunOnce(state->data_.InitingSystems, &IGameSystem::OnInit, "OnInit");
    }
}

void GameState::GameEnd() {
    for (GameState* state : std::vector<GameState*>(states_)) {
        RunOnce(state->data_.GameEndingSystems, &IGameSystem::OnGameEnd, "OnGameEnd");
    }
}

void GameState::EnterState(GameStateID id) {
    if (id != id_) {
        return;
    }
    // Init also covers the joined states, so their systems are initialised before this state's own
    // enter callbacks. On a second entry the lists are already empty and only OnStateEnter runs.
    Init();
    Run(data_.StateEnteringSystems, &IGameSystem::OnStateEnter, "OnStateEnter");
}

void GameState::ExitState(GameStateID id) {
    if (id == id_) {
        Run(data_.StateExitingSystems, &IGameSystem::OnStateExit, "OnStateExit");
    }
}

void GameState::Update() {
    // A state listed twice, say both before and after this one, is updated twice per frame,
    // whereas its one-shot callbacks still run once.
    for (GameState* state : states_) {
        Run(state->data_.UpdatingSystems, &IGameSystem::OnUpdate, "OnUpdate");
    }
}

void GameState::LateUpdate() {
    for (GameState* state : states_) {
        Run(state->data_.LateUpdatingSystems, &IGameSystem::OnLateUpdate, "OnLateUpdate");
    }
}

void GameState::FixedUpdate() {
    for (GameState* state : states_) {
        Run(state->data_.FixedUpdatingSystems, &IGameSystem::OnFixedUpdate, "OnFixedUpdate");
    }
}

}  // namespace Vantor
