/*
 * Holds what one walking unit knows about its side, route and looks; Awake finds its agent and
 * renderer, and SetModel then turns the side into a visible model.
 */
#include "board/PeopleComponent.h"

#include "board/HexComponent.h"
#include "engine/core/Fields.h"

ENGINE_REGISTER(PeopleComponent)

void PeopleComponent::Describe(engine::Fields& f) {
    Component::Describe(f);
    f.Field("hexType", hexType);
    f.Field("peopleModels", peopleModels);
    f.Field("agent", agent, engine::kRuntime);
    f.Field("startHex", startHex, engine::kRuntime);
    f.Field("endHex", endHex, engine::kRuntime);
    f.Field("render", render, engine::kRuntime);
}

void PeopleComponent::Awake() {
    agent = GetComponent<engine::NavMeshAgent>();
    render = gameObject()->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
}

void PeopleComponent::SetModel() {
    // The player maps to index 0 and the next enum value to 1. A type below player gives a
    // negative index, which must be rejected before the cast to an unsigned size.
    const auto side = static_cast<std::int32_t>(hexType) - static_cast<std::int32_t>(EHexType::player);
    if (side < 0 || side >= static_cast<std::int32_t>(peopleModels.size())) {
        return;
    }
    if (engine::GameObject* model = peopleModels[static_cast<std::size_t>(side)]) {
        model->SetActive(true);
    }
}
