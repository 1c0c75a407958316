/*
 * Picks and places the level, then publishes it and its cells through the shared game data and
 * fills the labels. LoadLevel has to come before the scene searches, which could not find cells
 * that are not placed yet. The analytics report runs apart from this as a routine that polls until
 * the service is ready, so start-up does not wait for it.
 */
#include "board/LoadingSystem.h"

#include <algorithm>
#include <string>

#include "board/HexComponent.h"
#include "board/LevelComponent.h"
#include "board/NumberText.h"
#include "engine/core/Fields.h"
#include "engine/core/LiveRefs.h"
#include "engine/core/Scene.h"
#include "engine/loop/Random.h"
#include "engine/scene_io/PrefabInstantiate.h"
#include "engine/services/Services.h"
#include "framework/Bootstrap.h"
#include "framework/ConfigurationError.h"
#include "model/AnalyticsEvents.h"

VANTOR_REGISTER_SYSTEM(LoadingSystem)

void LoadingSystem::Describe(engine::Fields& f) {
    GameSystem::Describe(f);
    f.Field("levelText", levelText);
    f.Field("gemText", gemText);
    f.Field("moneyText", moneyText);
    f.Field("levels", levels);
    f.Field("test", test);
    f.Field("testLevel", testLevel);
}

void LoadingSystem::OnInit() {
    LoadLevel();
    engine::StartRoutine(this, Analytics());
    engine::Scene& scene = *GetScene();
    game->level = scene.FindObjectOfType<LevelComponent>();
    game->hexs = engine::WeakRefsTo(scene.FindObjectsOfType<HexComponent>());
    if (gemText != nullptr) {
        gemText->SetText(NumberText::Int(game->gemCount));
    }
    if (moneyText != nullptr) {
        moneyText->SetText(NumberText::Float(player->money));
    }
}

void LoadingSystem::LoadLevel() {
    if (levelText != nullptr) {
        levelText->SetText("Level " + NumberText::Int(player->levelUI));
    }
    const auto count = static_cast<std::int32_t>(levels.size());
    if (count == 0) {
        throw Vantor::ConfigurationError("LoadingSystem on '" + gameObject()->Path() +
                                         "': the list of level templates is empty");
    }
    std::int32_t position = testLevel;
    if (!test) {
        const std::int32_t last = count - 1;
        if (player->level > last) {
            const std::int32_t first = std::min(kReplayFirst, last);
            // The upper bound of Range is exclusive, hence the + 1. With 8 templates `last` is 7
            // and the draw is Range(5, 8), giving 5 to 7; with 3 templates both ends shrink to 2,
            // and position 2 is the only result.
            player->level = engine::Random::Range(first, std::min(kReplayLast, last) + 1);
            // Saved before the level is placed, so a restart returns to the drawn level. levelUI
            // is left alone, so the number shown to the player does not jump back.
            Save();
        }
        position = player->level;
    }
    // Catches a negative level, a testLevel outside the list and a null entry; the range tests
    // come first because they guard the indexing.
    if (position < 0 || position >= count || levels[static_cast<std::size_t>(position)] == nullptr) {
        throw Vantor::ConfigurationError("LoadingSystem on '" + gameObject()->Path() +
                                         "': no level template at position " + std::to_string(position) +
                                         " (the list holds " + std::to_string(count) + ")");
    }
    engine::GameObject* placed = engine::Instantiate(*levels[static_cast<std::size_t>(position)]);
    game->level = placed->GetComponent<LevelComponent>();
}

engine::Routine LoadingSystem::Analytics() {
    return engine::Routine().WaitSeconds(kAnalyticsRetrySeconds).Then([this] { ReportLevelStart(); });
}

void LoadingSystem::ReportLevelStart() {
    if (!engine::Services::Analytics().IsInitialized()) {
        engine::StartRoutine(this, Analytics());
        return;
    }
    if (player->firstStart) {
        player->firstStart = false;
        // The cleared flag is saved before the events go out, so a later launch does not report
        // the first start again.
        Save();
        AnalyticsEvents::Send(AnalyticsEvents::kFirstGameLaunch);
        AnalyticsEvents::Send(AnalyticsEvents::kTutorialStarted);
    }
    AnalyticsEvents::Send(AnalyticsEvents::LevelStarted(player->levelUI));
}

void LoadingSystem::Save() {
    if (Vantor::Bootstrap* bootstrap = Vantor::Bootstrap::Instance()) {
        bootstrap->SaveGame();
    }
}
