/*
 * Creates the single units that SendAll collects into a list, tests whether one unit has reached
 * its target, and writes a cell's count to its label.
 */
#include "combat/FightUnits.h"

#include "board/NumberText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/scene_io/PrefabInstantiate.h"

namespace fight {

PeopleComponent* CreateUnit(const engine::Prefab& unitTemplate, HexComponent& from, HexComponent& to,
                            EHexType side) {
    const engine::Vec3 start = from.transform()->Position();
    engine::GameObject* copy = engine::Instantiate(unitTemplate, start, engine::IdentityQuat());
    auto* unit = copy->GetComponent<PeopleComponent>();
    if (unit == nullptr) {
        // The copy is removed at once so that a template without the component leaves no stray
        // object in the scene. The null result makes SendAll stop after this first try.
        engine::DestroyImmediate(copy);
        return nullptr;
    }
    // SetModel picks the look from hexType, so the side has to be set first.
    unit->hexType = side;
    unit->SetModel();
    unit->startHex = &from;
    unit->endHex = &to;
    // A unit without an agent keeps its target but is given no destination.
    if (unit->agent != nullptr) {
        unit->agent->SetDestination(to.transform()->Position());
    }
    return unit;
}

bool HasArrived(const PeopleComponent& unit) {
    const HexComponent* target = unit.endHex.Get();
    if (target == nullptr) {
        return true;
    }
    return WithinArrival(unit.transform()->Position(), target->transform()->Position());
}

void ShowCount(HexComponent& hex) {
    if (hex.peopleCountText != nullptr) {
        hex.peopleCountText->SetText(NumberText::Int(hex.currentPeopleCount));
    }
}

}  // namespace fight
