#pragma once
// One walking unit: a copy of the unit template that a fight system creates at the sending cell, gives a side
// and a target, and destroys on arrival. Its navigation agent does the walking.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/nav/NavMeshAgent.h"
#include "model/EHexType.h"

class HexComponent;

class PeopleComponent final : public engine::Component {
    ENGINE_OBJECT(PeopleComponent, engine::Component)

  public:
    // player or an opponent; set by the sender.
    EHexType hexType = EHexType::inactive;
    // One look per side, indexed by EHexType value - 2; all hidden in the template.
    std::vector<engine::GameObject*> peopleModels;
    // The agent on the unit's own object, found at creation.
    engine::NavMeshAgent* agent = nullptr;
    // The cell the unit left (a capture sweeps the colour in from its side) and the cell it walks to.
    engine::WeakRef<HexComponent> startHex;
    engine::WeakRef<HexComponent> endHex;
    // The first skinned renderer of the unit's hierarchy (hidden looks included), found at creation.
    engine::SkinnedMeshRenderer* render = nullptr;

    void Awake() override;
    // Shows the look of hexType; any other side shows nothing. Hides nothing, so it is called once, right
    // after the side is set.
    void SetModel();

    void Describe(engine::Fields& f) override;
};
