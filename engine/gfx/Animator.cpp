/*
 * Moves a current state along named transitions as triggers are set. Awake, SetTrigger and Play
 * change the state or the pending triggers and then call Advance, which follows transitions until
 * none applies. A trigger that nothing takes stays pending for a later state.
 */
#include "engine/gfx/Animator.h"

#include <algorithm>

namespace engine {

ENGINE_REGISTER(Animator)

void AnimatorTransition::Describe(Fields& fields) {
    fields.Field("trigger", trigger);
    fields.Field("from", from);
    fields.Field("to", to);
}

void Animator::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Field("states", states);
    fields.Field("defaultState", defaultState);
    fields.Field("transitions", transitions);
}

void Animator::Awake() {
    if (!defaultState.empty()) {
        current_ = defaultState;
    } else if (!states.empty()) {
        current_ = states.front();
    }
    Advance();
}

void Animator::SetTrigger(std::string_view name) {
    history_.emplace_back(name);
    if (!IsTriggerSet(name)) {
        pending_.emplace_back(name);
    }
    Advance();
}

void Animator::ResetTrigger(std::string_view name) {
    pending_.erase(std::remove(pending_.begin(), pending_.end(), name), pending_.end());
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return std::find(pending_.begin(), pending_.end(), name) != pending_.end();
}

bool Animator::Play(std::string_view state) {
    if (std::find(states.begin(), states.end(), state) == states.end()) {
        return false;
    }
    current_ = std::string(state);
    // A trigger still pending may lead on from here at once, so CurrentState() can differ from
    // `state` although the call returns true.
    Advance();
    return true;
}

void Animator::Advance() {
    // Every transition taken uses up its trigger, so this ends.
    for (;;) {
        // With idle to run on "go" and run to rest on "halt", a "halt" set in idle waits; a later
        // "go" then passes through run and ends in rest.
        auto taken = std::find_if(transitions.begin(), transitions.end(), [&](const AnimatorTransition& t) {
            return (t.from.empty() || t.from == current_) && IsTriggerSet(t.trigger);
        });
        if (taken == transitions.end()) {
            return;
        }
        ResetTrigger(taken->trigger);
        current_ = taken->to;
    }
}

}  // namespace engine
