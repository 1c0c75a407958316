// One frame of production on a 100 x 100 board (10,000 copies of the game's cell template: 40% the
// player's, 40% three opponents', 20% free slots). Target: within 0.5 ms a frame.
//   Spread:  the timers of the cells spread evenly over their intervals, so every frame a sixtieth or so of
//            the cells completes a period (the steady state of a board whose cells changed hands over time).
//   AllFire: every active cell completes both periods in the same frame, as on the frames where the timers
//            of a level that started at once come due together: the worst frame.
//   Quiet:   no period completes: the pass itself.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "board/HexComponent.h"
#include "board/HexLayout.h"
#include "board/HexSystem.h"
#include "board/LevelComponent.h"
#include "engine/core/LiveRefs.h"
#include "engine/core/Scene.h"
#include "engine/loop/Routines.h"
#include "engine/loop/Time.h"
#include "engine/scene_io/Assets.h"
#include "engine/scene_io/PrefabInstantiate.h"
#include "framework/InjectionsInstaller.h"
#include "model/GameConfig.h"
#include "model/GameData.h"
#include "model/PlayerData.h"

namespace {

constexpr int kSide = 100;
constexpr float kFrame = 1.0f / 60.0f;

struct Board {
    engine::Scene scene;
    engine::TimeState time;
    engine::Routines routines{time};
    GameData game;
    PlayerData player;
    HexSystem* system = nullptr;

    Board() {
        engine::Scene::SetActive(&scene);
        engine::Time::Bind(&time);
        engine::Routines::Bind(&routines);
        engine::Assets::SetContentRoot(std::string(HEXHOLD_SOURCE_DIR) + "/content");
        auto* config = engine::Assets::Load<GameConfig>("config/game_config");
        const engine::Prefab& cell = *engine::Assets::LoadPrefab("prefabs/hex_cell");

        engine::GameObject* root = scene.CreateGameObject("Level");
        auto* level = root->AddComponent<LevelComponent>();
        for (EHexType opponent : {EHexType::enemy, EHexType::enemy_1, EHexType::enemy_2}) {
            LevelSettings settings;
            settings.enemy = opponent;
            settings.startPeopleCount = 6;
            settings.timeToGeneratePeople = 2.0f + 0.5f * static_cast<float>(opponent);
            level->levelSettings.push_back(settings);
        }
        const EHexType pattern[] = {
            EHexType::player, EHexType::enemy,   EHexType::player, EHexType::enemy_1, EHexType::purchased,
            EHexType::player, EHexType::enemy_2, EHexType::player, EHexType::enemy,   EHexType::purchased};
        for (int r = 0; r < kSide; ++r) {
            for (int c = 0; c < kSide; ++c) {
                const engine::Vec3 at(
                    HexLayout::kCellSpacing * (static_cast<float>(c) + (r % 2 != 0 ? 0.5f : 0.0f)), 0.0f,
                    HexLayout::kRowStep * static_cast<float>(r));
                engine::GameObject* copy =
                    engine::Instantiate(cell, at, engine::IdentityQuat(), root->transform());
                copy->GetComponent<HexComponent>()->hexType = pattern[(r * 7 + c) % 10];
            }
        }
        game.level = level;
        game.hexs = engine::WeakRefsTo(scene.FindObjectsOfType<HexComponent>());
        game.gameStart = true;
        player.tutorState = ETutorState::endTutorial;
        system = scene.CreateGameObject("HexSystem")->AddComponent<HexSystem>();
        Vantor::InjectionsInstaller::InjectInto(*system, {config, &game, &player});
        system->OnInit();
        time.deltaTime = kFrame;
    }

    // Lets every gem pop-up finish, so routines do not pile up between runs.
    void SettleRoutines() {
        time.time += 1.0f;
        time.frameCount += 1;
        routines.Resume();
    }

    void Spread() {
        std::size_t i = 0;
        for (HexComponent* hex : engine::Live(game.hexs)) {
            const float phase = static_cast<float>((i++ * 7919) % 1000) / 1000.0f;
            hex->currentTimeGem = phase * hex->timeToGenerateGem;
            hex->currentTimePeople = phase * hex->timeToGeneratePeople;
        }
    }
    void AllDue() {
        for (HexComponent* hex : engine::Live(game.hexs)) {
            hex->currentTimeGem = hex->timeToGenerateGem;
            hex->currentTimePeople = hex->timeToGeneratePeople;
        }
    }
    void NoneDue() {
        for (HexComponent* hex : engine::Live(game.hexs)) {
            hex->currentTimeGem = 0.0f;
            hex->currentTimePeople = 0.0f;
        }
    }
};

Board& TheBoard() {
    static Board board;
    return board;
}

void Report(benchmark::State& state, const Board& board) {
    std::int64_t active = 0;
    for (const HexComponent* hex : engine::Live(board.game.hexs)) {
        active += hex->active ? 1 : 0;
    }
    state.counters["cells"] = static_cast<double>(board.game.hexs.size());
    state.counters["active"] = static_cast<double>(active);
}

void BM_ProductionFrame_Spread(benchmark::State& state) {
    Board& board = TheBoard();
    board.Spread();
    int frames = 0;
    for (auto _ : state) {
        board.system->OnUpdate();
        if (++frames % 30 == 0) {
            state.PauseTiming();
            board.SettleRoutines();
            state.ResumeTiming();
        }
    }
    Report(state, board);
}
BENCHMARK(BM_ProductionFrame_Spread)->Unit(benchmark::kMicrosecond);

void BM_ProductionFrame_AllFire(benchmark::State& state) {
    Board& board = TheBoard();
    for (auto _ : state) {
        state.PauseTiming();
        board.SettleRoutines();
        board.AllDue();
        state.ResumeTiming();
        board.system->OnUpdate();
    }
    Report(state, board);
}
BENCHMARK(BM_ProductionFrame_AllFire)->Unit(benchmark::kMicrosecond);

void BM_ProductionFrame_Quiet(benchmark::State& state) {
    Board& board = TheBoard();
    board.NoneDue();
    int frames = 0;
    for (auto _ : state) {
        board.system->OnUpdate();
        // The shortest interval is 2 s: 100 frames never reach it.
        if (++frames % 100 == 0) {
            state.PauseTiming();
            board.NoneDue();
            state.ResumeTiming();
        }
    }
    Report(state, board);
}
BENCHMARK(BM_ProductionFrame_Quiet)->Unit(benchmark::kMicrosecond);

}  // namespace
