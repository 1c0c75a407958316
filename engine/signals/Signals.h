#pragma once

#include <cstddef>
#include <type_traits>

#include "engine/signals/SignalBase.h"

namespace engine {

// The signal hub: one instance of each signal type for the whole run of the program.
//   auto& gems = engine::Signals::Get<AddGemSignal>();
// The instance is created on first request and never destroyed, so it outlives every scene load; a
// listener must therefore be removed when its object goes away. Main thread only.
class Signals {
  public:
    Signals() = delete;

    template <class S>
    static S& Get() {
        static_assert(std::is_base_of_v<SignalBase, S>,
                      "Signals::Get<S>: S must derive from engine::Signal<...>");
        // Leaked on purpose: a listener that dispatches from a static destructor at exit must still
        // find its signal.
        static S* const instance = [] {
            S* created = new S();
            Register(*created);
            return created;
        }();
        return *instance;
    }

    // For tests only: removes every listener from every signal the hub has handed out, so one test's
    // listeners (often dead stack objects) do not reach the next test. The instances themselves stay.
    // Game code never calls this; a system removes its own listeners.
    static void ResetAllForTests();

    // Listeners listed on every signal handed out so far, dead owners' not yet dropped included (for leak
    // checks: a count that grows from one scene to the next is a listener someone forgot to remove).
    static std::size_t ListenerTotal();

  private:
    static void Register(SignalBase& signal);
};

}  // namespace engine
