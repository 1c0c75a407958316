#pragma once
// An animation controller as far as the game sees it: named states, and triggers that move between them.
// Poses are not animated. SetTrigger takes the first transition (in list order) on that trigger from the
// current state or from any state (`from` empty); without one, the trigger stays set until ResetTrigger or
// until a later state has a transition that takes it. Every trigger is also recorded in order, for tests
// and tools.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

struct AnimatorTransition {
    std::string trigger;
    // Empty: from any state.
    std::string from;
    std::string to;
    void Describe(Fields& fields);
};

class Animator final : public Component {
    ENGINE_OBJECT(Animator, Component)

  public:
    std::vector<std::string> states;
    // The state at Awake; empty means the first of `states` (or none).
    std::string defaultState;
    std::vector<AnimatorTransition> transitions;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    // Every SetTrigger call, oldest first.
    const std::vector<std::string>& TriggerHistory() const { return history_; }

    const std::string& CurrentState() const { return current_; }
    // Jumps to a state; false (and no change) when `states` does not list it.
    bool Play(std::string_view state);

    void Describe(Fields& fields) override;
    void Awake() override;

  private:
    // Takes transitions while a set trigger allows one.
    void Advance();

    std::string current_;
    std::vector<std::string> pending_;
    std::vector<std::string> history_;
};

}  // namespace engine
