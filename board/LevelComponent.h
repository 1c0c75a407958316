#pragma once
// The root of a level template: the level's cells are beneath it, and it carries the tutorial's pointing
// spots, the tuning of each computer opponent and the reward for winning.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "model/LevelSettings.h"

class LevelComponent final : public engine::Component {
    ENGINE_OBJECT(LevelComponent, engine::Component)

  public:
    // Where the tutorial's hand shows the player to drop a bought cell.
    engine::Transform* instalHexTutor = nullptr;
    // Where the tutorial's attack hand starts and ends.
    engine::Transform* startAttackHextTutor = nullptr;
    engine::Transform* attackHexTutor = nullptr;
    // One entry per computer opponent of the level.
    std::vector<LevelSettings> levelSettings;
    // Money paid when the level is won.
    float reward = 0.0f;

    // Authoring command (the level tool runs it; the game never does): replaces levelSettings with one new
    // entry, defaults and all, per opponent that owns an active cell beneath the level, in the order of
    // each opponent's first cell in the hierarchy.
    void InitLevel();

    void Describe(engine::Fields& f) override;
};
