/*
 * Sets up the game for the board tests and reads the board's state back for their checks. The
 * content is a temporary folder, filled once per process with shipped templates and the fixture's
 * own level laid over them. StartGame chains the usual order: a new runtime, the scene, then one
 * frame that must leave no errors. The helpers share one runtime, so Frame and Errors may be
 * called only after it has been started. StorePlayer and StoredPlayer write and read the player
 * record under the same key in the same store.
 */
#include "BoardFixture.h"
#include <cstdlib>
#include <system_error>

#include "engine/runtime/ProcessState.h"
#include "engine/scene_io/Assets.h"
#include "engine/services/Services.h"
#include "framework/PlayerDataInstaller.h"
#include "framework/SaveExtension.h"
#include "support/TempFolder.h"

namespace board_test {

namespace fs = std::filesystem;

namespace {

struct ContentRoot {
    hexhold_test::TempFolder folder{"hexhold-board-tests"};
    // Refers into the folder above, so it must stay declared after it: members are built in the
    // order of their declaration.
    const fs::path& path = folder.Path();
    ContentRoot() {
        const fs::path game = GameContentRoot();
        // Overwriting lets a fixture file replace a shipped one of the same name; without it the
        // copy would throw on the first clash. The fixture therefore has to be copied last.
        const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
        // The real cell and unit templates and their materials, so the tests exercise the shipped content...
        fs::copy(game / "prefabs", path / "prefabs", options);
        fs::copy(game / "materials", path / "materials", options);
        fs::copy(game / "shaders", path / "shaders", options);
        // ...with the fixture's own configuration, level and scene, which no designer edits.
        fs::copy(fs::path(HEXHOLD_FIXTURES_DIR) / "board", path, options);
    }
};

}  // namespace

const fs::path& BoardContentRoot() {
    // Built on the first call and kept until the program ends, so all tests in the process share
    // this folder, and a test that changed a file in it would affect those after it.
    static const ContentRoot root;
    return root.path;
}

fs::path GameContentRoot() {
    return fs::path(HEXHOLD_SOURCE_DIR) / "content";
}

BoardTest::BoardTest() : analytics(std::make_shared<engine::RecordingAnalytics>(true)) {
    engine::ProcessState::Reset();
    engine::Services::SetAnalytics(analytics);
}

BoardTest::~BoardTest() {
    // The runtime goes first, so that it is taken down while the process-wide state still stands.
    runtime_.reset();
    engine::ProcessState::Reset();
}

engine::Runtime& BoardTest::StartRuntime(double frameSeconds, const fs::path& contentRoot,
                                         std::uint64_t seed) {
    // Assigning the new runtime alone would build it while the old one still lives. Releasing
    // first keeps the two from overlapping, and the assets are dropped between them because the
    // next content root may differ.
    runtime_.reset();
    engine::Assets::UnloadAll();
    engine::Runtime::Options options;
    options.contentRoot = contentRoot;
    options.simulatedFrameSeconds = frameSeconds;
    options.seed = seed;
    runtime_ = std::make_unique<engine::Runtime>(options);
    return *runtime_;
}

void BoardTest::LoadScene(const std::string& path) {
    // Starts a runtime with default settings only if none exists, so a test that needs its own
    // frame time or seed calls StartRuntime beforehand.
    if (!runtime_) {
        StartRuntime();
    }
    runtime_->LoadScene(path);
}

void BoardTest::StartGame(double frameSeconds) {
    StartRuntime(frameSeconds);
    LoadScene();
    Frame();
    // A failed ASSERT returns from this method only; the calling test goes on.
    ASSERT_TRUE(Errors().empty()) << Errors()[0];
}

void BoardTest::Frame(int count) {
    runtime_->RunFrames(count);
}

void BoardTest::StorePlayer(const PlayerData& record) {
    Vantor::SaveExtension::Save(record, Vantor::PlayerDataInstaller::saveKey, store);
}

PlayerData BoardTest::StoredPlayer() {
    PlayerData record;
    std::unique_ptr<PlayerData> loaded = Vantor::SaveExtension::Load(Vantor::PlayerDataInstaller::saveKey,
                                                                     std::make_unique<PlayerData>(), store);
    record = *loaded;
    return record;
}

Vantor::Bootstrap& BoardTest::Boot() {
    Vantor::Bootstrap* bootstrap = Vantor::Bootstrap::Instance();
    if (bootstrap == nullptr) {
        throw std::logic_error("no bootstrap in the scene");
    }
    return *bootstrap;
}

GameConfig& BoardTest::Config() {
    return *engine::Assets::Load<GameConfig>("config/game_config");
}

LoadingSystem& BoardTest::Loading() {
    LoadingSystem* loading = Scene().FindObjectOfType<LoadingSystem>();
    if (loading == nullptr) {
        throw std::logic_error("no LoadingSystem in the scene");
    }
    return *loading;
}

// Cells are found by object name, so Cell(2, 3) looks for "Hex_2_3". The result is null when no
// cell has that name.
HexComponent* BoardTest::Cell(int row, int column) {
    const std::string name = "Hex_" + std::to_string(row) + "_" + std::to_string(column);
    for (HexComponent* hex : Scene().FindObjectsOfType<HexComponent>(true)) {
        if (hex->gameObject()->Name() == name) {
            return hex;
        }
    }
    return nullptr;
}

std::vector<std::string> BoardTest::Names(const std::vector<engine::WeakRef<HexComponent>>& cells) {
    std::vector<std::string> names;
    for (const engine::WeakRef<HexComponent>& ref : cells) {
        const HexComponent* hex = ref.Get();
        // A dead reference keeps its place in the list, so positions still match the input.
        names.push_back(hex != nullptr ? hex->gameObject()->Name() : "<null>");
    }
    return names;
}

int BoardTest::VisibleTower(const HexComponent& hex) {
    // Owner types start at 2, so type 2 uses entry 0 and type 3 entry 1. A lower type gives a
    // negative number that becomes a huge unsigned one, and the single check below catches both
    // ends.
    const auto owner = static_cast<std::size_t>(static_cast<int>(hex.hexType) - 2);
    if (owner >= hex.hexUpgrades.size()) {
        return -1;
    }
    const std::vector<engine::GameObject*>& models = hex.hexUpgrades[owner].upgrades;
    for (std::size_t level = 0; level < models.size(); ++level) {
        if (models[level]->ActiveSelf()) {
            return static_cast<int>(level);
        }
    }
    return -1;
}

// Here owner is the direct index into hexUpgrades, not the cell type from which VisibleTower
// subtracts 2. The group is the parent of the first model, so the entry needs at least one model.
bool BoardTest::GroupShown(const HexComponent& hex, int owner) {
    return hex.hexUpgrades[static_cast<std::size_t>(owner)].upgrades[0]->Parent()->ActiveSelf();
}

// Counts groups as well as models: one shown group with one shown model gives 2. A model counts by
// its own flag even when its group is hidden, so leftovers inside hidden groups are noticed too.
int BoardTest::VisibleModels(const HexComponent& hex) {
    int visible = 0;
    for (const HexUpgrades& entry : hex.hexUpgrades) {
        visible += entry.upgrades[0]->Parent()->ActiveSelf() ? 1 : 0;
        for (const engine::GameObject* model : entry.upgrades) {
            visible += model->ActiveSelf() ? 1 : 0;
        }
    }
    return visible;
}

const std::vector<std::string>& BoardTest::Errors() const {
    return runtime_->Loop().Errors();
}

}  // namespace board_test
