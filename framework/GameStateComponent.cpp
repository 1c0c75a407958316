/*
 * Collects the active systems at and below its object and wraps them in a GameState. CreateState
 * builds afresh on each call and replaces the cached state, while GetState builds only when
 * nothing is cached. A holder of an earlier state keeps that one alive, but GetState no longer
 * returns it.
 */
#include "framework/GameStateComponent.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace Vantor {

ENGINE_REGISTER(GameStateComponent)

void GameStateComponent::Describe(engine::Fields& f) {
    Component::Describe(f);
    f.Field("id", id);
    f.Field("useAdditionalStates", useAdditionalStates);
    f.Field("additionalStatesInTheBegining", additionalStatesInTheBegining);
    f.Field("additionalStatesInTheEnd", additionalStatesInTheEnd);
    f.Field("systemNames", systemNames, engine::kRuntime);
}

std::shared_ptr<GameState> GameStateComponent::CreateState() {
    std::vector<IGameSystem*> systems;
    GetSystemsRecursively(systems, transform());
    systemNames.clear();
    for (IGameSystem* system : systems) {
        auto* object = dynamic_cast<engine::Object*>(system);
        systemNames.push_back(object != nullptr ? object->GetType().name : std::string("?"));
    }
    // The list is moved away here, so systemNames has to be filled before this line.
    state_ = std::make_shared<GameState>(id, std::move(systems));
    return state_;
}

std::shared_ptr<GameState> GameStateComponent::GetState() {
    return state_ ? state_ : CreateState();
}

void GameStateComponent::GetSystemsRecursively(std::vector<IGameSystem*>& systems,
                                               engine::Transform* transform) {
    // Returning false keeps the walk out of this object's children; returning true lets it go on.
    transform->gameObject()->Walk([&systems](engine::GameObject* go) {
        if (!go->ActiveSelf()) {
            return false;
        }
        if (auto* system = go->GetComponent<IGameSystem>()) {
            systems.push_back(system);
        }
        return true;
    });
}

}  // namespace Vantor
