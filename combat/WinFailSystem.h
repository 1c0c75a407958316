#pragma once
// Ends a level. Every capture in a fight (CheckWinFailSignal) starts one more pair of checks, lost first
// then won, each repeated every 500 ms of real time until the level is decided:
//   lost: no cell is the player's and no player unit is walking;
//   won:  no cell belongs to an opponent the level's LevelSettings name and no opponent unit is walking.
// The first check that finds its condition decides the level (so a level where both hold is lost):
//   lost: fail haptic, winFail, "level_<L>_failed", the fail screen after 1 s of game time;
//   won:  win haptic, the win screen after 1 s, "level_<L>_completed" (L before the advance), winFail, the
//         next level (level and levelUI + 1), the level's reward through RefreshMoneySignal, the reward
//         label ("+100"), a save.
// Both result buttons reload the game scene (build index 0): after a win it plays the next level, after a
// loss the same one.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/gfx/TextLabel.h"
#include "engine/ui/Button.h"
#include "framework/GameSystem.h"
#include "model/GameSignals.h"

class WinFailSystem final : public Vantor::GameSystem {
    ENGINE_OBJECT(WinFailSystem, Vantor::GameSystem)

  public:
    // Real seconds between two runs of a check, and game seconds before a result screen shows.
    static constexpr double kCheckInterval = 0.5;
    static constexpr float kScreenDelay = 1.0f;

    // Scene content.
    engine::GameObject* failScreen = nullptr;
    engine::GameObject* winScreen = nullptr;
    engine::TextLabel* rewardText = nullptr;
    engine::GameObject* gameScreen = nullptr;
    engine::Button* retryButton = nullptr;
    engine::Button* nextButton = nullptr;

    CheckWinFailSignal* winFailCheckSignal = nullptr;
    RefreshMoneySignal* updateMoneySignal = nullptr;

    void OnInit() override;
    void OnDestroy() override;

    // The signal listener: starts CheckFail, then CheckWin, unless the level is decided.
    void CheckWinFail();
    // One run of a check: ends the level when its condition holds, else runs again in kCheckInterval.
    void CheckFail();
    void CheckWin();
    // Shows `screen` and hides gameScreen after kScreenDelay.
    void TimeToShowWinFailScreen(engine::GameObject* screen);
    // Loads the game scene afresh.
    void ReloadScene();

    // The end conditions as they stand now.
    bool IsLost() const;
    bool IsWon() const;

    void Describe(engine::Fields& f) override;

  private:
    void Lose();
    void Win();

    engine::WeakRef<engine::Button> retry_;
    engine::WeakRef<engine::Button> next_;
};
