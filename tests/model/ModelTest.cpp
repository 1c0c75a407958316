/*
 * Fixes the model's defaults, enumeration names and values, configuration loading and field
 * copying, which content files and other code rely on. Enumerations are read through their engine
 * traits, the configuration through the asset loader from a fixture folder, and the copy test uses
 * a small registered holder. The content root and loaded assets are shared by the whole process,
 * so the loading test puts them back at its end.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/FieldCopy.h"
#include "engine/core/Fields.h"
#include "engine/gfx/Material.h"
#include "engine/scene_io/Assets.h"
#include "model/EHapticType.h"
#include "model/EHexType.h"
#include "model/ETutorState.h"
#include "model/EUpgradeType.h"
#include "model/GameConfig.h"
#include "model/GameData.h"
#include "model/LevelSettings.h"
#include "model/PlayerData.h"

namespace model_test {
namespace {

TEST(ModelTest, ANewPlayerAndAFreshAttemptStartFromTheDefaults) {
    const PlayerData player;
    EXPECT_TRUE(player.hapticState);
    EXPECT_EQ(player.tutorState, ETutorState::installHex);
    EXPECT_TRUE(player.firstStart);
    EXPECT_EQ(player.money, 0.0f);
    EXPECT_EQ(player.level, 0);
    // The two counters start apart: level begins at 0 and levelUI at 1.
    EXPECT_EQ(player.levelUI, 1);
    EXPECT_EQ(player.startUnitsLevel + player.unitsGenerationSpeedLevel + player.gemsGenerationSpeedLevel, 0);

    const GameData game;
    EXPECT_EQ(game.gemCount, 60);
    EXPECT_TRUE(game.activeNavigate);
    // One check covers three flags; it fails if any of them starts as true.
    EXPECT_FALSE(game.gameStart || game.fightDragAndDrop || game.winFail);
    EXPECT_EQ(game.level.Id(), 0u);
    EXPECT_TRUE(game.hexs.empty());
}

TEST(ModelTest, ANewOpponentEntryActsEveryFiveSecondsWithFullChances) {
    const LevelSettings s;
    EXPECT_EQ(s.enemy, EHexType::inactive);
    EXPECT_EQ(s.startPeopleCount, 0);
    EXPECT_EQ(s.timeToGeneratePeople, 2.0f);
    // Timers and chances are listed by field, so a new one in LevelSettings is not covered until
    // it is added to these loops.
    for (float interval : {s.timeToBuyCell, s.timeToRandomAttack, s.timeToWinAttack, s.timeToSendAlias}) {
        EXPECT_EQ(interval, 5.0f);
    }
    for (float chance : {s.buyChance, s.randomAttackChance, s.winAttackChance, s.sendToAliasChance}) {
        EXPECT_EQ(chance, 100.0f);
    }
}

// Returns the names and numbers of an enumeration in the order its traits hold them, so the
// comparisons below check order as well as content.
template <class E>
std::vector<std::pair<std::string, int>> Names() {
    std::vector<std::pair<std::string, int>> out;
    for (const auto& [name, value] : engine::EnumTraits<E>::Info().values) {
        out.emplace_back(name, value);
    }
    return out;
}

TEST(ModelTest, EnumerationNamesAreTheOnesContentAndAnalyticsUse) {
    using N = std::vector<std::pair<std::string, int>>;
    // The numbers matter as much as the names: the configuration test below uses an EHexType value
    // as an index into hexSettings.
    EXPECT_EQ(
        Names<EHexType>(),
        (N{{"inactive", 0}, {"purchased", 1}, {"player", 2}, {"enemy", 3}, {"enemy_1", 4}, {"enemy_2", 5}}));
    // The spelling "naviation" is part of the expected names; correcting it on one side only would
    // break this comparison and the tutorial event names built from it.
    EXPECT_EQ(Names<ETutorState>(), (N{{"installHex", 0},
                                       {"waitingAttackChance", 1},
                                       {"attack", 2},
                                       {"waitingLevel_3", 3},
                                       {"navigationMove", 4},
                                       {"naviationZoomIn", 5},
                                       {"naviationZoomOut", 6},
                                       {"endTutorial", 7}}));
    EXPECT_EQ(Names<EUpgradeType>(),
              (N{{"startUnits", 0}, {"unitsGenerationSpeed", 1}, {"gemsGenerationSpeed", 2}}));
    EXPECT_EQ(Names<EHapticType>(),
              (N{{"win", 0}, {"fail", 1}, {"upgrade", 2}, {"buyHex", 3}, {"attackHex", 4}}));
}

TEST(ModelTest, TheConfigurationLoadsFromItsAssetFile) {
    // Unloading first keeps an asset loaded by an earlier test from being returned in place of the
    // fixture's file.
    engine::Assets::UnloadAll();
    engine::Assets::SetContentRoot(std::string(HEXHOLD_FIXTURES_DIR) + "/framework");
    auto* config = engine::Assets::Load<GameConfig>("config/game_config");
    // ASSERT stops the test here, since the lines below dereference the pointer; the size checks
    // guard the indexing in the same way.
    ASSERT_NE(config, nullptr);
    ASSERT_EQ(config->startUnitsUpgrades.size(), 3u);
    // Units are the value truncated toward zero.
    EXPECT_EQ(static_cast<int>(config->startUnitsUpgrades[0].value), 2);
    EXPECT_EQ(config->startUnitsUpgrades[2].cost, 120.0f);
    EXPECT_EQ(config->unitGenerationSpeedUpgrades[1].value, 1.5f);
    EXPECT_EQ(config->hexCost, 30);
    ASSERT_EQ(config->hexSettings.size(), 6u);
    // Entries are found by position: enemy has the value 3, so the entry at index 3 must be the
    // one that describes it.
    EXPECT_EQ(config->hexSettings[static_cast<int>(EHexType::enemy)].hexType, EHexType::enemy);
    // Index 2 is the player entry. Its colour is expected as channels divided by 255, so 32
    // becomes about 0.125 and 128 about 0.502.
    EXPECT_EQ(config->hexSettings[2].hexColor, engine::Color(32.0f / 255.0f, 128.0f / 255.0f, 1.0f, 1.0f));
    ASSERT_NE(config->normalMaterial, nullptr);
    EXPECT_EQ(config->normalMaterial->shader, "hex_cell");
    EXPECT_EQ(config->gameCameraPos, engine::Vec3(0, 20, -12));
    // Assets go before the root is switched back, so later tests do not receive fixture objects
    // under the same names.
    engine::Assets::UnloadAll();
    engine::Assets::SetContentRoot("content");
}

// A placed level's copy of an opponent entry starts its timers at 0.
class LevelHolder final : public engine::Object {
    // The smallest object that can hold opponent entries: one described list, enough for the field
    // copy to have something to walk through.
    ENGINE_OBJECT(LevelHolder, engine::Object)

  public:
    std::vector<LevelSettings> levelSettings;
    void Describe(engine::Fields& f) override { f.Field("levelSettings", levelSettings); }
};
ENGINE_REGISTER(LevelHolder)

TEST(ModelTest, OpponentTimersAreNotCopiedWithTheLevel) {
    LevelHolder original;
    original.levelSettings.resize(1);
    // 40 differs from the default of 100, so finding it in the copy proves that the entry was
    // really copied and not just created anew.
    original.levelSettings[0].buyChance = 40.0f;
    // Both timers are set away from 0; without that, the zeros expected in the copy would prove
    // nothing.
    original.levelSettings[0].currentTime = 3.0f;
    original.levelSettings[0].currentTimeToSendAlias = 1.0f;
    LevelHolder copy;
    // The last argument maps object references met during the copy; this one returns each
    // unchanged.
    engine::CopyFields(original, copy, [](engine::Object* o) { return o; });
    ASSERT_EQ(copy.levelSettings.size(), 1u);
    EXPECT_EQ(copy.levelSettings[0].buyChance, 40.0f);
    EXPECT_EQ(copy.levelSettings[0].currentTime, 0.0f);
    EXPECT_EQ(copy.levelSettings[0].currentTimeToSendAlias, 0.0f);
}

}  // namespace
}  // namespace model_test
