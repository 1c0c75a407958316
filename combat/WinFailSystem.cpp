/*
 * Watches for the end of a level and carries out the result. A capture signal enters through
 * CheckWinFail, and from there CheckFail and CheckWin each reschedule themselves until one finds
 * its condition met. What ties them together is game->winFail: once Lose or Win sets it, a check
 * still waiting returns at its next run without scheduling another, so a level ends once however
 * many pairs are pending. The conditions are read afresh from the cells and walking units in game
 * on each run.
 */
#include "combat/WinFailSystem.h"

#include "board/HexComponent.h"
#include "board/LevelComponent.h"
#include "board/NumberText.h"
#include "combat/FightUnits.h"
#include "engine/core/Fields.h"
#include "engine/loop/Routines.h"
#include "engine/scene_io/SceneManager.h"
#include "engine/signals/Signals.h"
#include "framework/Bootstrap.h"
#include "model/AnalyticsEvents.h"
#include "model/HapticSystem.h"

VANTOR_REGISTER_SYSTEM(WinFailSystem)

void WinFailSystem::Describe(engine::Fields& f) {
    GameSystem::Describe(f);
    f.Field("failScreen", failScreen);
    f.Field("winScreen", winScreen);
    f.Field("rewardText", rewardText);
    f.Field("gameScreen", gameScreen);
    f.Field("retryButton", retryButton);
    f.Field("nextButton", nextButton);
}

void WinFailSystem::OnInit() {
    updateMoneySignal = &engine::Signals::Get<RefreshMoneySignal>();
    winFailCheckSignal = &engine::Signals::Get<CheckWinFailSignal>();
    winFailCheckSignal->AddListener(this, &WinFailSystem::CheckWinFail);
    // Weak copies of the buttons, because a button can be destroyed before OnDestroy unhooks the
    // listeners.
    retry_ = retryButton;
    next_ = nextButton;
    if (retryButton != nullptr) {
        retryButton->onClick.AddListener(this, &WinFailSystem::ReloadScene);
    }
    if (nextButton != nullptr) {
        nextButton->onClick.AddListener(this, &WinFailSystem::ReloadScene);
    }
}

void WinFailSystem::OnDestroy() {
    engine::Signals::Get<CheckWinFailSignal>().RemoveListener(this, &WinFailSystem::CheckWinFail);
    if (engine::Button* button = retry_.Get()) {
        button->onClick.RemoveListener(this, &WinFailSystem::ReloadScene);
    }
    if (engine::Button* button = next_.Get()) {
        button->onClick.RemoveListener(this, &WinFailSystem::ReloadScene);
    }
}

void WinFailSystem::CheckWinFail() {
    if (game->winFail) {
        return;
    }
    // If CheckFail decides the level here, winFail is already set and CheckWin returns at once.
    CheckFail();
    CheckWin();
}

bool WinFailSystem::IsLost() const {
    // A unit still walking may yet capture a cell, so having no cells is not enough to lose.
    if (!game->playerPeoples.empty()) {
        return false;
    }
    for (const auto& cell : game->hexs) {
        const HexComponent* hex = cell.Get();
        if (hex != nullptr && hex->hexType == EHexType::player) {
            return false;
        }
    }
    return true;
}

bool WinFailSystem::IsWon() const {
    if (!game->enemyPeoples.empty()) {
        return false;
    }
    const LevelComponent* level = game->level.Get();
    if (level == nullptr) {
        return true;
    }
    for (const auto& cell : game->hexs) {
        const HexComponent* hex = cell.Get();
        if (hex == nullptr) {
            continue;
        }
        // Cells of owners missing from levelSettings do not hold up the win: if it names only
        // enemy, a board left with player and purchased cells is won.
        for (const LevelSettings& opponent : level->levelSettings) {
            if (opponent.enemy == hex->hexType) {
                return false;
            }
        }
    }
    return true;
}

void WinFailSystem::CheckFail() {
    if (game->winFail) {
        return;
    }
    if (IsLost()) {
        Lose();
        return;
    }
    engine::StartRoutine(this, engine::Routine().WaitRealtime(kCheckInterval).Then([this] { CheckFail(); }));
}

void WinFailSystem::CheckWin() {
    if (game->winFail) {
        return;
    }
    if (IsWon()) {
        Win();
        return;
    }
    engine::StartRoutine(this, engine::Routine().WaitRealtime(kCheckInterval).Then([this] { CheckWin(); }));
}

void WinFailSystem::Lose() {
    HapticSystem::Haptic(player->hapticState, EHapticType::fail);
    game->winFail = true;
    AnalyticsEvents::Send(AnalyticsEvents::LevelFailed(player->levelUI));
    TimeToShowWinFailScreen(failScreen);
}

void WinFailSystem::Win() {
    HapticSystem::Haptic(player->hapticState, EHapticType::win);
    TimeToShowWinFailScreen(winScreen);
    // Sent before levelUI goes up, so winning level 4 reports 4 while the counter moves on to 5.
    AnalyticsEvents::Send(AnalyticsEvents::LevelCompleted(player->levelUI));
    game->winFail = true;
    ++player->level;
    ++player->levelUI;
    const LevelComponent* level = game->level.Get();
    const float reward = level != nullptr ? level->reward : 0.0f;
    updateMoneySignal->Dispatch(reward, engine::Vec3(0.0f), false);
    if (rewardText != nullptr) {
        rewardText->SetText("+" + NumberText::Float(reward));
    }
    // Saving comes last, after the level counters moved and the reward was dispatched, so it is
    // not taken with the old values.
    if (Vantor::Bootstrap* bootstrap = Vantor::Bootstrap::Instance()) {
        bootstrap->SaveGame();
    }
}

void WinFailSystem::TimeToShowWinFailScreen(engine::GameObject* screen) {
    // The wait outlives this call, so both screens are held weakly and one destroyed in the
    // meantime is skipped.
    const engine::WeakRef<engine::GameObject> shown = screen;
    const engine::WeakRef<engine::GameObject> hidden = gameScreen;
    engine::StartRoutine(this, engine::Routine().WaitSeconds(kScreenDelay).Then([shown, hidden] {
        if (engine::GameObject* s = shown.Get()) {
            s->SetActive(true);
        }
        if (engine::GameObject* g = hidden.Get()) {
            g->SetActive(false);
        }
    }));
}

void WinFailSystem::ReloadScene() {
    engine::SceneManager::LoadScene(0);
}
