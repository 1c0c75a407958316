#include "engine/signals/Signals.h"

#include <vector>

namespace engine {

namespace {

// In creation order. Leaked like the signals it lists, so it is valid for as long as they are.
std::vector<SignalBase*>& Registry() {
    static auto* registry = new std::vector<SignalBase*>();
    return *registry;
}

}  // namespace

void Signals::Register(SignalBase& signal) {
    Registry().push_back(&signal);
}

std::size_t Signals::ListenerTotal() {
    std::size_t total = 0;
    for (const SignalBase* signal : Registry()) {
        total += signal->ListenerCount();
    }
    return total;
}

void Signals::ResetAllForTests() {
    for (SignalBase* signal : Registry()) {
        signal->RemoveAllListeners();
    }
}

}  // namespace engine
