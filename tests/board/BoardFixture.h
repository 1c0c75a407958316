#pragma once
// Shared set-up of the board tests: a content root holding the game's own cell and unit templates and
// materials beside the board fixture's configuration, test level and scene; an engine Runtime on the
// simulated clock; an in-memory preference store; a recording analytics service; clean signals.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/HexComponent.h"
#include "board/HexSystem.h"
#include "board/LoadingSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/LiveRefs.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Runtime.h"
#include "engine/services/Analytics.h"
#include "engine/store/MemoryStore.h"
#include "framework/Bootstrap.h"
#include "framework/Store.h"
#include "model/PlayerData.h"

namespace board_test {

// The assembled content root (made once per test program, removed at exit).
const std::filesystem::path& BoardContentRoot();
// The repository's content folder.
std::filesystem::path GameContentRoot();

class BoardTest : public ::testing::Test {
  protected:
    BoardTest();
    ~BoardTest() override;

    // A new runtime over `contentRoot`; each frame advances the simulated clock by `frameSeconds`.
    engine::Runtime& StartRuntime(double frameSeconds = 1.0 / 60.0,
                                  const std::filesystem::path& contentRoot = BoardContentRoot(),
                                  std::uint64_t seed = 1);
    // Loads the board fixture scene (starting a runtime when there is none). The bootstrap has not started
    // yet: change fields of the scene first if needed, then Frame().
    void LoadScene(const std::string& path = "scenes/board_game");
    // The board fixture scene after its first frame: level placed, cells initialised.
    void StartGame(double frameSeconds = 1.0 / 60.0);
    void Frame(int count = 1);

    // Stores `record` as the player's saved progress (read when the scene starts).
    void StorePlayer(const PlayerData& record);
    // The progress stored now (defaults when nothing is stored).
    PlayerData StoredPlayer();

    engine::Runtime& GetRuntime() { return *runtime_; }
    engine::Scene& Scene() { return runtime_->GetScene(); }
    Vantor::Bootstrap& Boot();
    GameData& Game() { return *Boot().GameData(); }
    PlayerData& Player() { return *Boot().PlayerData(); }
    HexSystem& Hexes() { return *Boot().GetSystem<HexSystem>(); }
    // The configuration asset the scene's bootstrap uses.
    static GameConfig& Config();
    LoadingSystem& Loading();
    // The placed fixture level's cell "Hex_<row>_<column>".
    HexComponent* Cell(int row, int column);
    // Names of the cells, for readable comparisons.
    static std::vector<std::string> Names(const std::vector<engine::WeakRef<HexComponent>>& cells);
    // The visible tower level of the cell's owner (-1: none visible), and whether the owner's group shows.
    static int VisibleTower(const HexComponent& hex);
    static bool GroupShown(const HexComponent& hex, int owner);
    // How many models of every owner's group are visible, groups included.
    static int VisibleModels(const HexComponent& hex);
    const std::vector<std::string>& Errors() const;

    engine::MemoryStore store;
    std::shared_ptr<engine::RecordingAnalytics> analytics;

  private:
    Vantor::Tools::Store::Scope storeScope_{store};
    std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace board_test
