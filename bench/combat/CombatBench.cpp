// The fight at its peak on the largest shipped level (level 15, 229 cells): late in a level every cell is
// owned and full, and every cell of every side sends all its units at once, each to its first neighbour of
// another owner (else its first neighbour) - thousands of units walking, separating and resolving.
//   PeakFrame: one simulation frame while they walk and arrive (input, pointer events, the systems, routines,
//              navigation agents, tweens, destroys): everything but drawing. Target: 0.5 ms.
//              Counter "units" is the average number of units walking in the measured frames, "peak" the
//              number sent at once.
//   PeakWave:  the same frames from the send until the last unit has arrived, one wave per iteration; a
//              fixed amount of work, so instruction counts (callgrind) of two builds compare exactly.
//              Counter "frame" is the time per frame, "frames" the frames of a wave.
//   MassSend:  the sending itself: every cell creates its units and gives them their destination.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "board/HexComponent.h"
#include "board/LoadingSystem.h"
#include "combat/EnemyHexFightSystem.h"
#include "combat/PlayerHexFightSystem.h"
#include "engine/core/LiveRefs.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene_io/Assets.h"
#include "engine/store/MemoryStore.h"
#include "framework/Bootstrap.h"
#include "framework/PlayerDataInstaller.h"
#include "framework/SaveExtension.h"
#include "framework/Store.h"

namespace {

// Position of level_15 in the game scene's list of level templates.
constexpr int kLargestLevel = 14;

struct PeakBoard {
    engine::MemoryStore store;
    Vantor::Tools::Store::Scope scope{store};
    std::unique_ptr<engine::Runtime> runtime;

    PeakBoard() {
        PlayerData record;
        record.tutorState = ETutorState::endTutorial;
        record.firstStart = false;
        Vantor::SaveExtension::Save(record, Vantor::PlayerDataInstaller::saveKey, store);
        engine::Runtime::Options options;
        options.contentRoot = std::string(HEXHOLD_SOURCE_DIR) + "/content";
        options.seed = 7;
        runtime = std::make_unique<engine::Runtime>(options);
    }

    GameData& Game() { return *Vantor::Bootstrap::Instance()->GameData(); }

    // Out of line so a profile can leave the setup out (callgrind --toggle-collect on it).
    [[gnu::noinline]] void Reload() {
        runtime->LoadScene("scenes/game");
        auto* loading = runtime->GetScene().FindObjectOfType<LoadingSystem>();
        loading->test = true;
        loading->testLevel = kLargestLevel;
        runtime->RunFrame();
        Game().gameStart = true;
        // Every cell of the board owned (free slots shared out among the four sides) and at its cap.
        const EHexType sides[] = {EHexType::player, EHexType::enemy, EHexType::enemy_1, EHexType::enemy_2};
        int next = 0;
        for (HexComponent* hex : engine::Live(Game().hexs)) {
            if (hex->hexType == EHexType::inactive) {
                continue;
            }
            if (hex->hexType == EHexType::purchased) {
                hex->hexType = sides[next++ % 4];
                hex->active = true;
            }
            hex->currentPeopleCount = hex->maxPeopleCount;
        }
    }

    // Returns the number of units sent.
    [[gnu::noinline]] std::size_t SendEverything() {
        auto* bootstrap = Vantor::Bootstrap::Instance();
        auto* playerFight = bootstrap->GetSystem<PlayerHexFightSystem>();
        auto* enemyFight = bootstrap->GetSystem<EnemyHexFightSystem>();
        for (HexComponent* hex : engine::Live(Game().hexs)) {
            if (!hex->active || hex->neighboringHexs.empty()) {
                continue;
            }
            HexComponent* target = hex->neighboringHexs.front().Get();
            for (HexComponent* n : engine::Live(hex->neighboringHexs)) {
                if (n->active && n->hexType != hex->hexType) {
                    target = n;
                    break;
                }
            }
            if (hex->hexType == EHexType::player) {
                playerFight->CreateAndMovePeoples(hex, target);
            } else {
                enemyFight->CreateAndMovePeoples(hex, target);
            }
        }
        return Walking();
    }

    std::size_t Walking() { return Game().playerPeoples.size() + Game().enemyPeoples.size(); }
};

void BM_PeakFrame(benchmark::State& state) {
    PeakBoard board;
    double walking = 0.0;
    double frames = 0.0;
    double peak = 0.0;
    for (auto _ : state) {
        if (frames == 0.0 || board.Walking() == 0) {
            state.PauseTiming();
            board.Reload();
            peak = static_cast<double>(board.SendEverything());
            state.ResumeTiming();
        }
        board.runtime->RunFrame();
        walking += static_cast<double>(board.Walking());
        frames += 1.0;
    }
    state.counters["units"] = walking / frames;
    state.counters["peak"] = peak;
}
BENCHMARK(BM_PeakFrame)->Unit(benchmark::kMillisecond);

void BM_PeakWave(benchmark::State& state) {
    PeakBoard board;
    double frames = 0.0;
    double wave = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        board.Reload();
        board.SendEverything();
        state.ResumeTiming();
        wave = 0.0;
        while (board.Walking() != 0) {
            board.runtime->RunFrame();
            wave += 1.0;
        }
        frames += wave;
    }
    state.counters["frames"] = wave;
    state.counters["frame"] =
        benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PeakWave)->Unit(benchmark::kMillisecond);

void BM_MassSend(benchmark::State& state) {
    PeakBoard board;
    double sent = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        board.Reload();
        state.ResumeTiming();
        sent = static_cast<double>(board.SendEverything());
    }
    state.counters["units"] = sent;
}
BENCHMARK(BM_MassSend)->Unit(benchmark::kMillisecond);

}  // namespace
