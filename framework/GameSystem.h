#pragma once
// The base of every game system: a scene component driven by the game states through the nine callbacks of
// IGameSystem. A system overrides the callbacks it needs; the states call a callback only on systems whose
// class (or an intermediate base) overrides it, so the empty versions here cost nothing.
//
// Register a system class with VANTOR_REGISTER_SYSTEM(Class) in its .cpp instead of ENGINE_REGISTER: besides
// registering the type it records which callbacks the class implements. Overrides must be public.
//
// `player`, `config` and `game` are filled by the injection installer before any callback runs; the first
// callback that may use them (and the other systems, and the signals) is OnInit.
#include <cstdint>
#include <type_traits>

#include "engine/core/Component.h"
#include "framework/IGameSystem.h"
#include "framework/SystemTypes.h"
#include "model/GameConfig.h"
#include "model/GameData.h"
#include "model/PlayerData.h"

namespace Vantor {

enum SystemCallbackBits : std::uint32_t {
    kOnGameStart = 1u << 0,
    kOnStateEnter = 1u << 1,
    kOnInit = 1u << 2,
    kOnUpdate = 1u << 3,
    kOnLateUpdate = 1u << 4,
    kOnFixedUpdate = 1u << 5,
    kOnCustomTick = 1u << 6,
    kOnStateExit = 1u << 7,
    kOnGameEnd = 1u << 8,
    kAllSystemCallbacks = (1u << 9) - 1,
};

class GameSystem : public engine::Component, public IGameSystem {
    ENGINE_OBJECT(GameSystem, engine::Component)

  public:
    GameSystem() = default;

    void OnCustomTick() override {}
    void OnFixedUpdate() override {}
    void OnGameEnd() override {}
    void OnGameStart() override {}
    void OnInit() override {}
    void OnLateUpdate() override {}
    void OnStateEnter() override {}
    void OnStateExit() override {}
    void OnUpdate() override {}

    void Describe(engine::Fields& f) override;

    // Which callbacks T implements itself: the member found on T is declared by a class other than
    // GameSystem.
    template <class T>
    static constexpr std::uint32_t CallbacksOf();

  protected:
    PlayerData* player = nullptr;
    GameConfig* config = nullptr;
    GameData* game = nullptr;
};

template <class T>
constexpr std::uint32_t GameSystem::CallbacksOf() {
    static_assert(std::is_base_of_v<GameSystem, T>, "CallbacksOf: T must derive from Vantor::GameSystem");
    std::uint32_t bits = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnGameStart), decltype(&GameSystem::OnGameStart)>) {
        bits |= kOnGameStart;
    }
    if constexpr (!std::is_same_v<decltype(&T::OnStateEnter), decltype(&GameSystem::OnStateEnter)>) {
        bits |= kOnStateEnter;
    }
    if constexpr (!std::is_same_v<decltype(&T::OnInit), decltype(&GameSystem::OnInit)>) {
        bits |= kOnInit;
    }
    if constexpr (!std::is_same_v<decltype(&T::OnUpdate), decltype(&GameSystem::OnUpdate)>) {
        bits |= kOnUpdate;
    }
    if constexpr (!std::is_same_v<decltype(&T::OnLateUpdate), decltype(&GameSystem::OnLateUpdate)>) {
        bits |= kOnLateUpdate;
    }
    if constexpr (!std::is_same_v<decltype(&T::OnFixedUpdate), decltype(&GameSystem::OnFixedUpdate)>) {
        bits |= kOnFixedUpdate;
    }
    if constexpr (!std::is_same_v<decltype(&T::OnCustomTick), decltype(&GameSystem::OnCustomTick)>) {
        bits |= kOnCustomTick;
    }
    if constexpr (!std::is_same_v<decltype(&T::OnStateExit), decltype(&GameSystem::OnStateExit)>) {
        bits |= kOnStateExit;
    }
    if constexpr (!std::is_same_v<decltype(&T::OnGameEnd), decltype(&GameSystem::OnGameEnd)>) {
        bits |= kOnGameEnd;
    }
    return bits;
}

}  // namespace Vantor

// In the system's .cpp, at namespace scope inside the class's namespace.
#define VANTOR_REGISTER_SYSTEM_ORDER(Class, order)                                                    \
    ENGINE_REGISTER_ORDER(Class, order)                                                               \
    namespace {                                                                                       \
    [[maybe_unused]] const bool kSystemRecorded_##Class = [] {                                        \
        ::Vantor::SystemTypes::Record(Class::StaticType(), ::Vantor::SystemTypes::RecordOf<Class>()); \
        return true;                                                                                  \
    }();                                                                                              \
    }

#define VANTOR_REGISTER_SYSTEM(Class) VANTOR_REGISTER_SYSTEM_ORDER(Class, 0)
