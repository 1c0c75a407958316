#pragma once
// A keyed state machine. Changing state notifies the leaving key (OnStateExit), logs the change through the
// framework log hook, makes the new key current and notifies it (OnStateEnter). Changing to the key that is
// already current runs the exit and the entry again. States are kept in the order they were added.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/ConfigurationError.h"
#include "framework/CorvexExtensions.h"
#include "framework/Event.h"
#include "framework/LogExtensions.h"

namespace Vantor {

template <class TKey, class TState>
class FSMProcessor {
  public:
    FSMProcessor() = default;
    FSMProcessor(const FSMProcessor&) = delete;
    FSMProcessor& operator=(const FSMProcessor&) = delete;

    // The current key; the default key until the first change.
    TKey CurrentStateKey() const { return currentKey_; }
    // Null until the first change.
    TState* CurrentState() const { return current_; }

    // Raised after a state became current / before the current state is left.
    Event<TKey> OnStateEnter;
    Event<TKey> OnStateExit;

    // For an unknown key the leaving state has already been notified; the current state stays and
    // ConfigurationError is thrown.
    void ChangeState(TKey key) {
        if (current_ != nullptr) {
            OnStateExit.Invoke(currentKey_);
        }
        Extensions::LogExtensions::Log("State changed to <color=orange>" + CorvexExtensions::GetName(key) +
                                       "</color>");
        TState& next = GetState(key);
        current_ = &next;
        currentKey_ = key;
        OnStateEnter.Invoke(key);
    }

    // A key that is already present keeps its first state; the second is ignored.
    void AddState(TKey key, std::shared_ptr<TState> state) {
        if (Find(key) == nullptr) {
            states_.emplace_back(key, std::move(state));
        }
    }

    TState& GetState(TKey key) const {
        if (TState* state = Find(key)) {
            return *state;
        }
        throw ConfigurationError("no state is registered under the key '" + CorvexExtensions::GetName(key) +
                                 "'");
    }

    bool HasState(TKey key) const { return Find(key) != nullptr; }

    std::vector<TState*> GetAllStates() const {
        std::vector<TState*> all;
        for (const auto& [key, state] : states_) {
            all.push_back(state.get());
        }
        return all;
    }

  private:
    TState* Find(const TKey& key) const {
        for (const auto& [k, state] : states_) {
            if (k == key) {
                return state.get();
            }
        }
        return nullptr;
    }

    std::vector<std::pair<TKey, std::shared_ptr<TState>>> states_;
    TKey currentKey_{};
    TState* current_ = nullptr;
};

}  // namespace Vantor
