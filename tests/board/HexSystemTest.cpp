// Production: the look and starting data of every cell at level start, the timers during play, the gates,
// and the resets after an upgrade or a change of owner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardFixture.h"
#include "board/HexSystem.h"
#include "board/LevelComponent.h"
#include "engine/core/LiveRefs.h"
#include "engine/scene_io/SceneManager.h"
#include "engine/signals/Signals.h"
#include "model/GameSignals.h"

namespace board_test {
namespace {

// 0.3 s frames: a 1 s interval completes on the 4th frame (1.2 s) and the 0.2 s over it is dropped, so a
// period lasts 4 frames; carried over, 7 periods would take 24 frames instead of 28.
constexpr double kFrame = 0.3;

void ExpectColor(engine::Color actual, engine::Color expected, const std::string& what) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-4f) << what << ", channel " << i;
    }
}

class HexSystemTest : public BoardTest {
  protected:
    // The fixture game after its first frame, play running in the given tutorial step.
    void StartPlaying(ETutorState step = ETutorState::endTutorial) {
        StartGame(kFrame);
        Player().tutorState = step;
        Game().gameStart = true;
        engine::Signals::Get<AddGemSignal>().AddListener(this, "gems", [this](std::int32_t n) { gems += n; });
    }
    // Only `hex` takes part in play, its timers from 0.
    void OnlyActive(HexComponent* hex) {
        for (HexComponent* other : engine::Live(Game().hexs)) {
            other->active = other == hex;
        }
        hex->currentTimeGem = 0.0f;
        hex->currentTimePeople = 0.0f;
    }
    static engine::Color OwnerColor(EHexType type) {
        return Config().hexSettings[static_cast<std::size_t>(type)].hexColor;
    }

    int gems = 0;
};

TEST_F(HexSystemTest, LevelStartGivesEveryCellItsOwnersLookAndStartingData) {
    StartGame();
    struct Case {
        int row, column;
        bool active;
        std::int32_t count;
        const char* label;
        int tower;  // -1: nothing shown
        float unitInterval;
    };
    const std::vector<Case> cases = {
        // Position 0: its model was chosen before the first SetHexsData gave it 12 units.
        {0, 0, true, 12, "12", 0, 1.5f}, {0, 3, true, 12, "12", 2, 3.0f}, {1, 1, true, 3, "3", 0, 1.0f},
        {2, 3, true, 3, "3", 0, 2.5f},   {0, 1, false, 0, "", -1, 2.0f},  {3, 2, false, 0, "", -1, 2.0f},
    };
    for (const Case& c : cases) {
        const HexComponent& hex = *Cell(c.row, c.column);
        const std::string what = hex.gameObject()->Name();
        EXPECT_EQ(hex.active, c.active) << what;
        EXPECT_EQ(hex.currentPeopleCount, c.count) << what;
        EXPECT_EQ(hex.peopleCountText->GetText(), c.label) << what;
        EXPECT_EQ(hex.hexInstalled, c.active) << what;
        EXPECT_EQ(VisibleTower(hex), c.tower) << what;
        EXPECT_EQ(VisibleModels(hex), c.tower < 0 ? 0 : 2) << what;
        EXPECT_EQ(hex.timeToGeneratePeople, c.unitInterval) << what;
    }
    EXPECT_EQ(Cell(1, 1)->timeToGenerateGem, 2.0f) << "player: the gem track";
    EXPECT_EQ(Cell(0, 3)->timeToGenerateGem, 5.0f) << "opponent: the scene's value";
    EXPECT_FALSE(Cell(3, 2)->gameObject()->ActiveSelf()) << "inactive cells are hidden";

    // Colours: owned cells show their owner's colour on their own material copy; free slots and opponents
    // draw with the configuration's cell material.
    for (auto [row, column] : {std::pair{1, 1}, {2, 1}, {0, 0}, {0, 3}, {2, 3}}) {
        HexComponent& hex = *Cell(row, column);
        const engine::Material* material = hex.render->DrawMaterial();
        ASSERT_TRUE(hex.render->HasOwnMaterial());
        ExpectColor(material->color, OwnerColor(hex.hexType), hex.gameObject()->Name());
        ExpectColor(material->GetColor("_FirstColor"), OwnerColor(hex.hexType), hex.gameObject()->Name());
        EXPECT_EQ(material->GetFloat("_Treshold"), 4.0f) << "all first colour until a change";
        // The fixture's free-slot material differs from the template's, so who got which shows.
        EXPECT_EQ(hex.render->sharedMaterial == Config().normalMaterial, hex.hexType != EHexType::player)
            << hex.gameObject()->Name();
    }
    EXPECT_NE(Cell(1, 1)->render->DrawMaterial(), Cell(2, 1)->render->DrawMaterial());
    EXPECT_EQ(Cell(0, 1)->render->DrawMaterial(), Config().normalMaterial);
}

TEST_F(HexSystemTest, UnitsMoveOneStepPerIntervalTowardsTheCapAndStayThere) {
    struct Case {
        std::int32_t count, max;
        std::vector<std::pair<int, std::int32_t>> framesToCount;  // cumulative frames -> count
    };
    const std::vector<Case> cases = {
        // 3 -> 10 in seven intervals of 4 frames, then it stays.
        {3, 10, {{3, 3}, {4, 4}, {27, 9}, {28, 10}, {68, 10}}},
        // Above the cap: one down per interval.
        {14, 10, {{4, 13}, {15, 11}, {16, 10}, {40, 10}}},
        {0, 0, {{40, 0}}},
    };
    for (const Case& c : cases) {
        StartPlaying();
        HexComponent* hex = Cell(1, 1);
        OnlyActive(hex);
        hex->currentPeopleCount = c.count;
        hex->maxPeopleCount = c.max;
        int ran = 0;
        for (auto [frames, count] : c.framesToCount) {
            Frame(frames - ran);
            ran = frames;
            EXPECT_EQ(hex->currentPeopleCount, count)
                << c.count << " -> cap " << c.max << " after " << frames;
            EXPECT_EQ(hex->peopleCountText->GetText(), std::to_string(count));
        }
    }
}

TEST_F(HexSystemTest, TheTowerGrowsWithTheUnits) {
    StartPlaying();
    HexComponent* hex = Cell(1, 1);
    OnlyActive(hex);
    hex->currentPeopleCount = 9;  // cap 15: level 1 from 5, level 2 from 10
    hex->SetModel();
    EXPECT_EQ(VisibleTower(*hex), 1);
    Frame(4);
    EXPECT_EQ(hex->currentPeopleCount, 10);
    EXPECT_EQ(VisibleTower(*hex), 2);
}

TEST_F(HexSystemTest, NothingIsProducedOutsideItsGates) {
    struct Case {
        const char* what;
        ETutorState step;
        bool gameStart;
        bool winFail;
        bool produces;
    };
    const std::vector<Case> cases = {
        {"tutorial step attack", ETutorState::attack, true, false, false},
        {"tutorial navigation step", ETutorState::navigationMove, true, false, false},
        {"before play begins", ETutorState::endTutorial, false, false, false},
        {"level decided", ETutorState::endTutorial, true, true, false},
        {"waiting for level 3", ETutorState::waitingLevel_3, true, false, true},
        {"tutorial over", ETutorState::endTutorial, true, false, true},
    };
    for (const Case& c : cases) {
        StartPlaying(c.step);
        Game().gameStart = c.gameStart;
        Game().winFail = c.winFail;
        gems = 0;
        HexComponent* hex = Cell(1, 1);
        OnlyActive(hex);
        Frame(8);  // two unit intervals, one gem interval
        EXPECT_EQ(hex->currentPeopleCount, c.produces ? 5 : 3) << c.what;
        EXPECT_EQ(gems, c.produces ? 1 : 0) << c.what;
    }
}

TEST_F(HexSystemTest, OnlyPlayerCellsYieldGems) {
    StartPlaying();
    HexComponent* opponent = Cell(0, 3);
    OnlyActive(opponent);
    opponent->timeToGenerateGem = 0.5f;
    Frame(10);
    EXPECT_EQ(gems, 0);
    EXPECT_FALSE(opponent->gem->ActiveSelf());
    EXPECT_LT(opponent->currentTimeGem, 0.5f) << "its gem timer runs all the same";

    HexComponent* own = Cell(1, 1);
    OnlyActive(own);
    Frame(7);  // 2 s gem interval: the 7th frame reaches 2.1 s
    EXPECT_EQ(gems, 1);
    EXPECT_TRUE(own->gem->ActiveSelf());
    Frame(7);
    EXPECT_EQ(gems, 2);
    // Once the level is decided no further gem is signalled.
    Game().winFail = true;
    Frame(20);
    EXPECT_EQ(gems, 2);
}

TEST_F(HexSystemTest, AnUpgradeResetsStartingDataOfEveryOwnedCellAndLeavesTheTimers) {
    StartGame();
    LevelComponent& level = *Game().level.Get();
    LevelSettings laterEntry;
    laterEntry.enemy = EHexType::enemy_2;
    laterEntry.startPeopleCount = 6;
    laterEntry.timeToGeneratePeople = 4.0f;
    level.levelSettings.push_back(laterEntry);
    for (HexComponent* hex : engine::Live(Game().hexs)) {
        hex->currentPeopleCount = 1;
        hex->currentTimePeople = 0.7f;
        hex->currentTimeGem = 0.4f;
    }
    Player().startUnitsLevel = 1;  // 2.9 units: 2
    Player().unitsGenerationSpeedLevel = 1;
    Player().gemsGenerationSpeedLevel = 1;
    engine::Signals::Get<OnUpgradePlayerSignal>().Dispatch();

    for (auto [row, column] : {std::pair{1, 1}, {2, 1}}) {
        const HexComponent& hex = *Cell(row, column);
        EXPECT_EQ(hex.currentPeopleCount, 2);
        EXPECT_EQ(hex.peopleCountText->GetText(), "2");
        EXPECT_EQ(hex.timeToGeneratePeople, 0.5f);
        EXPECT_EQ(hex.timeToGenerateGem, 1.0f);
    }
    EXPECT_EQ(Cell(0, 3)->currentPeopleCount, 12);
    EXPECT_EQ(Cell(0, 0)->peopleCountText->GetText(), "12");
    // Two entries for enemy_2: the later one wins.
    EXPECT_EQ(Cell(2, 3)->currentPeopleCount, 6);
    EXPECT_EQ(Cell(2, 3)->timeToGeneratePeople, 4.0f);
    // Free slots keep what they had; nobody's timers move.
    EXPECT_EQ(Cell(0, 1)->currentPeopleCount, 1);
    for (HexComponent* hex : engine::Live(Game().hexs)) {
        EXPECT_EQ(hex->currentTimePeople, 0.7f);
        EXPECT_EQ(hex->currentTimeGem, 0.4f);
    }
}

TEST_F(HexSystemTest, ANewOwnerBringsItsProductionTimesAndKeepsTheUnits) {
    StartGame();
    LevelSettings laterEntry;
    laterEntry.enemy = EHexType::enemy_2;
    laterEntry.timeToGeneratePeople = 9.0f;
    Game().level->levelSettings.push_back(laterEntry);

    struct Case {
        int row, column;
        EHexType newOwner;
        float unitInterval, gemInterval;
    };
    const std::vector<Case> cases = {
        {0, 3, EHexType::player, 1.0f, 2.0f},
        // The first entry of the owner gives the unit interval; the gem interval stays.
        {1, 1, EHexType::enemy_2, 2.5f, 2.0f},
        {2, 3, EHexType::enemy, 3.0f, 5.0f},
    };
    for (const Case& c : cases) {
        HexComponent* hex = Cell(c.row, c.column);
        hex->currentPeopleCount = 7;
        hex->currentTimePeople = 0.25f;
        hex->hexType = c.newOwner;
        Hexes().RefreshHexData(hex);
        EXPECT_EQ(hex->timeToGeneratePeople, c.unitInterval) << hex->gameObject()->Name();
        EXPECT_EQ(hex->timeToGenerateGem, c.gemInterval) << hex->gameObject()->Name();
        EXPECT_EQ(hex->currentPeopleCount, 7);
        EXPECT_EQ(hex->currentTimePeople, 0.25f);
    }
    // An owner without an entry changes nothing.
    Game().level->levelSettings.clear();
    HexComponent* hex = Cell(2, 1);
    hex->hexType = EHexType::enemy_1;
    Hexes().RefreshHexData(hex);
    EXPECT_EQ(hex->timeToGeneratePeople, 1.0f);
}

TEST_F(HexSystemTest, TheUpgradeListenerGoesWithTheScene) {
    StartGame();
    auto& upgrades = engine::Signals::Get<OnUpgradePlayerSignal>();
    EXPECT_EQ(upgrades.ListenerCount(), 1u);
    engine::SceneManager::LoadScene("scenes/board_game");
    Frame(2);
    ASSERT_TRUE(Errors().empty()) << Errors()[0];
    EXPECT_EQ(upgrades.ListenerCount(), 1u) << "the old system's listener is gone, the new one is there";
    upgrades.Dispatch();
    EXPECT_EQ(Cell(1, 1)->currentPeopleCount, 3);
}

}  // namespace
}  // namespace board_test
