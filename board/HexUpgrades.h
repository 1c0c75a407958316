#pragma once
// One owner's tower models of a cell, for tower levels 0, 1 and 2. All of them are children of one object,
// the owner's model group, which on its own is the plain base.
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

struct HexUpgrades {
    std::vector<engine::GameObject*> upgrades;

    void Describe(engine::Fields& f) { f.Field("upgrades", upgrades); }
};
