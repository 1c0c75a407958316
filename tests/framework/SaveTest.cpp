#include <gtest/gtest.h>

#include <cereal/types/string.hpp>
#include <cereal/types/vector.hpp>

#include <memory>
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "TestSystems.h"
#include "engine/store/Base64.h"
#include "engine/store/BinarySerializer.h"
#include "framework/PlayerDataInstaller.h"
#include "framework/SaveExtension.h"
#include "framework/SaveSlot.h"
#include "model/PlayerData.h"
#include "support/RefusingStore.h"

namespace framework_test {
namespace {

using Vantor::SaveExtension;

PlayerData Progress() {
    PlayerData data;
    data.hapticState = false;
    data.tutorState = ETutorState::naviationZoomIn;
    data.firstStart = false;
    data.money = 1234.5f;
    data.level = 7;
    data.levelUI = 12;
    data.startUnitsLevel = 3;
    data.unitsGenerationSpeedLevel = 2;
    data.gemsGenerationSpeedLevel = 1;
    return data;
}

// Progress() as the first release stores it. A later release must keep reading this text.
constexpr const char* kStoredByFirstRelease = "AQEAAAAABQAAAAAAUJpEBwAAAAwAAAADAAAAAgAAAAEAAAA=";

class SaveTest : public FrameworkFixture {
  protected:
    // The game's start-up over whatever the store holds, run through its first frame.
    Vantor::Bootstrap* StartGame() {
        Vantor::Bootstrap* bootstrap = nullptr;
        {
            engine::Scene::BuildScope build(scene);
            bootstrap = MakeFramework({Vantor::GameStateID::Game});
            MakeState("State", Vantor::GameStateID::Game);
            build.Commit();
        }
        Frame();
        return bootstrap;
    }

    // A scene reload: every object goes and the game starts again.
    Vantor::Bootstrap* ReloadGame() {
        scene.Clear(false);
        scene.CollectGarbage();
        return StartGame();
    }
};

TEST_F(SaveTest, ARecordSurvivesASaveAndALoadFieldByField) {
    const PlayerData saved = Progress();
    SaveExtension::Save(saved, "saveKey");
    std::unique_ptr<PlayerData> loaded = SaveExtension::Load("saveKey", std::make_unique<PlayerData>());
    EXPECT_TRUE(*loaded == saved);
    EXPECT_TRUE(engine::Base64Decode(store.GetString("saveKey", "")).has_value());
}

TEST_F(SaveTest, TwoSavesOfAnUnchangedRecordStoreTheSameText) {
    const PlayerData data = Progress();
    SaveExtension::Save(data, "saveKey");
    const std::string first = store.GetString("saveKey", "");
    SaveExtension::Save(data, "saveKey");
    EXPECT_EQ(store.GetString("saveKey", ""), first);
}

TEST_F(SaveTest, WithoutAnEntryTheVeryDefaultComesBackAndNothingIsWritten) {
    auto defaults = std::make_unique<PlayerData>();
    PlayerData* passed = defaults.get();
    std::unique_ptr<PlayerData> loaded = SaveExtension::Load("saveKey", std::move(defaults));
    EXPECT_EQ(loaded.get(), passed);
    EXPECT_TRUE(*loaded == PlayerData());
    EXPECT_EQ(store.Size(), 0u);
}

TEST_F(SaveTest, PlainValueRecordsRoundTripToo) {
    const std::vector<std::string> items = {"wood", "stone"};
    SaveExtension::Save(items, "items.demo");
    EXPECT_EQ(SaveExtension::Load("items.demo", std::vector<std::string>{}), items);
    EXPECT_EQ(SaveExtension::Load("absent", std::vector<std::string>{"default"}),
              std::vector<std::string>{"default"});
}

TEST_F(SaveTest, TheFirstReleasesStoredFormKeepsLoading) {
    store.SetString("saveKey", kStoredByFirstRelease);
    std::unique_ptr<PlayerData> loaded = SaveExtension::Load("saveKey", std::make_unique<PlayerData>());
    EXPECT_TRUE(*loaded == Progress());
    EXPECT_TRUE(Logged(engine::LogLevel::Warning).empty());
}

// An entry that cannot be read falls back to the defaults with one warning and is left as it was.
struct UnreadableCase {
    const char* name;
    std::string text;
};

class UnreadableEntryTest : public SaveTest, public ::testing::WithParamInterface<UnreadableCase> {};

std::string Truncated() {
    std::string bytes = engine::ToBinary(Progress());
    bytes.pop_back();
    return engine::Base64Encode(bytes);
}

std::string WithUnknownTutorialStep() {
    PlayerData data = Progress();
    std::string bytes = engine::ToBinary(data);
    // Layout: endianness flag, class version (4), hapticState (1), then the step (4).
    bytes[6] = static_cast<char>(42);
    return engine::Base64Encode(bytes);
}

TEST_P(UnreadableEntryTest, FallsBackToTheDefaults) {
    store.SetString("saveKey", GetParam().text);
    auto defaults = std::make_unique<PlayerData>();
    PlayerData* passed = defaults.get();
    std::unique_ptr<PlayerData> loaded = SaveExtension::Load("saveKey", std::move(defaults));
    EXPECT_EQ(loaded.get(), passed);
    EXPECT_TRUE(*loaded == PlayerData());
    ASSERT_EQ(Logged(engine::LogLevel::Warning).size(), 1u);
    EXPECT_NE(Logged(engine::LogLevel::Warning)[0].find("saveKey"), std::string::npos);
    EXPECT_EQ(store.GetString("saveKey", ""), GetParam().text);
}

// The game's own start-up and saves: the unreadable text survives under a second key, copied once.
TEST_P(UnreadableEntryTest, TheInstallerKeepsItUnderASecondKeyBeforeTheFirstSaveReplacesIt) {
    store.SetString("saveKey", GetParam().text);
    Vantor::Bootstrap* bootstrap = StartGame();
    EXPECT_TRUE(*bootstrap->PlayerData() == PlayerData());
    ASSERT_EQ(Logged(engine::LogLevel::Warning).size(), 1u);
    EXPECT_NE(Logged(engine::LogLevel::Warning)[0].find("'saveKey.unreadable'"), std::string::npos)
        << Logged(engine::LogLevel::Warning)[0];
    EXPECT_FALSE(store.HasKey("saveKey.unreadable")) << "loading writes nothing";

    bootstrap->PlayerData()->money = 3.0f;
    bootstrap->SaveGame();
    EXPECT_EQ(store.GetString("saveKey.unreadable", "absent"), GetParam().text);
    EXPECT_EQ(SaveExtension::Load("saveKey", std::make_unique<PlayerData>())->money, 3.0f);

    // The copy is made once: later saves leave it alone, whatever became of it.
    store.SetString("saveKey.unreadable", "looked at");
    bootstrap->SaveGame();
    EXPECT_EQ(store.GetString("saveKey.unreadable", ""), "looked at");
}

INSTANTIATE_TEST_SUITE_P(
    Entries, UnreadableEntryTest,
    ::testing::Values(UnreadableCase{"NotBase64", "not base64!"}, UnreadableCase{"Empty", ""},
                      UnreadableCase{"RandomBytes", engine::Base64Encode("\x01garbage bytes")},
                      UnreadableCase{"Truncated", Truncated()},
                      UnreadableCase{"UnknownTutorialStep", WithUnknownTutorialStep()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveTest, AnIntegerEntryUnderTheKeyIsUnreadableToo) {
    store.SetInt("saveKey", 5);
    std::unique_ptr<PlayerData> loaded = SaveExtension::Load("saveKey", std::make_unique<PlayerData>());
    EXPECT_TRUE(*loaded == PlayerData());
    EXPECT_EQ(Logged(engine::LogLevel::Warning).size(), 1u);
    EXPECT_EQ(store.GetInt("saveKey", 0), 5);
}

TEST_F(SaveTest, TheInstallerLoadsTheStoredRecordAndWritesItOnEverySave) {
    SaveExtension::Save(Progress(), "saveKey");
    Vantor::Bootstrap* bootstrap = StartGame();
    ASSERT_NE(bootstrap->PlayerData(), nullptr);
    EXPECT_TRUE(*bootstrap->PlayerData() == Progress());
    EXPECT_EQ(bootstrap->gameObject()->GetComponent<Vantor::PlayerDataInstaller>()->data(),
              bootstrap->PlayerData());

    bootstrap->PlayerData()->money = 1.0f;
    bootstrap->SaveGame();
    auto stored = SaveExtension::Load("saveKey", std::make_unique<PlayerData>());
    EXPECT_EQ(stored->money, 1.0f);
}

// A locked database or a full browser storage: the game runs on, the stored record stays, saving resumes.
TEST_F(SaveTest, ASaveTheStoreRefusesIsReportedOnceKeepsTheStoredRecordAndTheNextSaveTriesAgain) {
    hexhold_test::RefusingStore refusing;
    Vantor::Tools::Store::Scope scope(refusing);
    SaveExtension::Save(Progress(), "saveKey", refusing);
    const std::string before = refusing.GetString("saveKey", "");
    Vantor::Bootstrap* bootstrap = StartGame();
    refusing.refuse = true;
    bootstrap->PlayerData()->money = 1.0f;
    EXPECT_NO_THROW(bootstrap->SaveGame());
    EXPECT_NO_THROW(bootstrap->SaveGame());
    EXPECT_EQ(refusing.refused, 2) << "every save request tries again";
    ASSERT_EQ(Logged(engine::LogLevel::Warning).size(), 1u);
    EXPECT_NE(Logged(engine::LogLevel::Warning)[0].find("cannot save 'saveKey'"), std::string::npos);
    EXPECT_NE(Logged(engine::LogLevel::Warning)[0].find("database is locked"), std::string::npos);
    EXPECT_EQ(refusing.GetString("saveKey", ""), before);
    Frame();

    refusing.refuse = false;
    bootstrap->SaveGame();
    EXPECT_EQ(SaveExtension::Load("saveKey", std::make_unique<PlayerData>(), refusing)->money, 1.0f);
    EXPECT_EQ(Logged(engine::LogLevel::Warning).size(), 1u);
}

// Until the unreadable text is safe under its second key, the entry itself is not replaced.
TEST_F(SaveTest, AnUnreadableEntryIsNotReplacedWhileItsCopyCannotBeWritten) {
    hexhold_test::RefusingStore refusing;
    Vantor::Tools::Store::Scope scope(refusing);
    refusing.SetString("saveKey", "damaged");
    Vantor::Bootstrap* bootstrap = StartGame();
    refusing.refuse = true;
    bootstrap->SaveGame();
    EXPECT_EQ(refusing.GetString("saveKey", ""), "damaged");
    EXPECT_FALSE(refusing.HasKey("saveKey.unreadable"));

    refusing.refuse = false;
    bootstrap->SaveGame();
    EXPECT_EQ(refusing.GetString("saveKey.unreadable", ""), "damaged");
    EXPECT_TRUE(*SaveExtension::Load("saveKey", std::make_unique<PlayerData>(), refusing) == PlayerData());
}

// Within one run the newest record is never given up for an older stored one: a scene reload after a refused
// save plays on with the record the store did not take, without a second warning, until a save goes through.
TEST_F(SaveTest, ARecordTheStoreRefusedOutlivesASceneReloadUntilASaveGoesThrough) {
    hexhold_test::RefusingStore refusing;
    Vantor::Tools::Store::Scope scope(refusing);
    SaveExtension::Save(Progress(), "saveKey", refusing);
    const std::string before = refusing.GetString("saveKey", "");
    Vantor::Bootstrap* bootstrap = StartGame();
    refusing.refuse = true;
    bootstrap->PlayerData()->money = 1.0f;
    bootstrap->PlayerData()->level = 9;
    bootstrap->SaveGame();
    ASSERT_EQ(refusing.GetString("saveKey", ""), before);

    for (int reloads = 0; reloads < 2; ++reloads) {
        bootstrap = ReloadGame();
        EXPECT_EQ(bootstrap->PlayerData()->money, 1.0f) << "reload " << reloads;
        EXPECT_EQ(bootstrap->PlayerData()->level, 9) << "reload " << reloads;
        bootstrap->SaveGame();
    }
    EXPECT_EQ(refusing.refused, 3);
    EXPECT_EQ(Logged(engine::LogLevel::Warning).size(), 1u) << "reported once, reloads or not";

    refusing.refuse = false;
    bootstrap->SaveGame();
    const auto stored = SaveExtension::Load("saveKey", std::make_unique<PlayerData>(), refusing);
    EXPECT_EQ(stored->money, 1.0f);
    EXPECT_EQ(stored->level, 9);

    // Saved: the store is what the next reload reads again.
    refusing.SetString("saveKey", before);
    EXPECT_TRUE(*ReloadGame()->PlayerData() == Progress());
}

// The unreadable entry is still put aside when the first save that goes through comes after a reload.
TEST_F(SaveTest, AnUnreadableEntryIsKeptAsideWhenItsFirstSaveSucceedsOnlyAfterAReload) {
    hexhold_test::RefusingStore refusing;
    Vantor::Tools::Store::Scope scope(refusing);
    refusing.SetString("saveKey", "damaged");
    Vantor::Bootstrap* bootstrap = StartGame();
    refusing.refuse = true;
    bootstrap->PlayerData()->money = 2.0f;
    bootstrap->SaveGame();
    bootstrap = ReloadGame();
    refusing.refuse = false;
    bootstrap->SaveGame();
    EXPECT_EQ(refusing.GetString("saveKey.unreadable", "absent"), "damaged");
    EXPECT_EQ(SaveExtension::Load("saveKey", std::make_unique<PlayerData>(), refusing)->money, 2.0f);
}

// A number where the record's text belongs is put aside as that number's text, not as empty text.
TEST_F(SaveTest, ANumberUnderTheKeyIsKeptAsideAsItsOwnText) {
    store.SetInt("saveKey", -42);
    Vantor::Bootstrap* bootstrap = StartGame();
    EXPECT_TRUE(*bootstrap->PlayerData() == PlayerData());
    bootstrap->SaveGame();
    EXPECT_EQ(store.GetString("saveKey.unreadable", "absent"), "-42");
}

// Settings kept as numbers share the record's way with a refusing store: reported once, the newest value
// read back within the run, and written by the next save that goes through, a record's save included.
TEST_F(SaveTest, ARefusedNumberIsReportedOnceReadBackAndWrittenByTheNextSaveThatGoesThrough) {
    hexhold_test::RefusingStore refusing;
    Vantor::Tools::Store::Scope scope(refusing);
    refusing.SetInt("game.palette.state", 0);
    refusing.refuse = true;
    EXPECT_FALSE(Vantor::SaveSlot("game.palette.state").SaveInt(1, refusing));
    EXPECT_FALSE(Vantor::SaveSlot("game.palette.state").SaveInt(1, refusing));
    EXPECT_EQ(Logged(engine::LogLevel::Warning).size(), 1u);
    EXPECT_EQ(refusing.GetInt("game.palette.state", -1), 0);
    EXPECT_EQ(Vantor::SaveSlot("game.palette.state").LoadInt(0, refusing), 1) << "what a reload reads";

    refusing.refuse = false;
    Vantor::SaveSlot record("saveKey");
    EXPECT_TRUE(record.Save(Progress(), refusing));
    EXPECT_EQ(refusing.GetInt("game.palette.state", -1), 1);
    EXPECT_EQ(Logged(engine::LogLevel::Warning).size(), 1u);
    refusing.SetInt("game.palette.state", 0);
    EXPECT_EQ(Vantor::SaveSlot("game.palette.state").LoadInt(1, refusing), 0) << "saved: the store counts";
}

TEST_F(SaveTest, WithAnEmptyStoreStartUpUsesTheDefaultsAndWritesNothing) {
    Vantor::Bootstrap* bootstrap = StartGame();
    EXPECT_TRUE(*bootstrap->PlayerData() == PlayerData());
    EXPECT_EQ(store.Size(), 0u);
}

}  // namespace
}  // namespace framework_test
