#pragma once
// Places the level of this attempt. When its game state starts it chooses the level template from the
// player's progress, places a copy of it, fills GameData::level and GameData::hexs (the order of the cells
// in the placed level is their identity from then on), shows the level number, gems and money, and reports
// the level start to analytics once the service is ready. Its state must start before every system that
// reads the level or the cells when it starts, and before the navigation surface is built.
//
// Progress runs through `levels` in order; past the last template it jumps to a position drawn from 5 to 10
// (saved at once) and runs on from there. A list shorter than 11 draws only from the positions it has.
#include <cstdint>
#include <vector>

#include "engine/gfx/TextLabel.h"
#include "engine/loop/Routines.h"
#include "engine/scene_io/Prefab.h"
#include "framework/GameSystem.h"

class LoadingSystem final : public Vantor::GameSystem {
    ENGINE_OBJECT(LoadingSystem, Vantor::GameSystem)

  public:
    // Seconds of game time between two checks whether analytics is ready.
    static constexpr float kAnalyticsRetrySeconds = 0.01f;
    // Where progress jumps back to after the last template (both ends included).
    static constexpr std::int32_t kReplayFirst = 5;
    static constexpr std::int32_t kReplayLast = 10;

    engine::TextLabel* levelText = nullptr;
    engine::TextLabel* gemText = nullptr;
    engine::TextLabel* moneyText = nullptr;
    // The level templates in playing order; position 0 is the first (tutorial) level.
    std::vector<engine::Prefab*> levels;
    // Development switch: load levels[testLevel] whatever the player's progress, which stays untouched.
    bool test = false;
    std::int32_t testLevel = 0;

    void OnInit() override;

    // Shows the level number, chooses the position and places that template. ConfigurationError when there
    // is no template at the chosen position.
    void LoadLevel();
    // The analytics report: after kAnalyticsRetrySeconds, reports the first launch (once per player) and
    // the level start, or, while the service is not ready, starts itself again.
    engine::Routine Analytics();

    void Describe(engine::Fields& f) override;

  private:
    void ReportLevelStart();
    void Save();
};
