// References that live past the frame (the attempt's cell and unit lists, a unit's cells, a cell's
// neighbours) must read as gone, never as freed memory, when what they name is destroyed or the scene
// reloads. Run under AddressSanitizer these tests fail loudly on any read of a destroyed object.
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "board/PeopleComponent.h"
#include "engine/core/LiveRefs.h"
#include "engine/scene_io/Assets.h"
#include "engine/scene_io/PrefabInstantiate.h"
#include "engine/scene_io/SceneManager.h"
#include "engine/tween/TweenManager.h"

namespace board_test {
namespace {

class LifetimeTest : public BoardTest {
  protected:
    PeopleComponent* SendUnit(HexComponent* from, HexComponent* to) {
        engine::GameObject* unit = engine::Instantiate(*engine::Assets::LoadPrefab("prefabs/people"),
                                                       from->transform()->Position(), engine::IdentityQuat());
        auto* people = unit->GetComponent<PeopleComponent>();
        people->hexType = EHexType::player;
        people->SetModel();
        people->startHex = from;
        people->endHex = to;
        people->agent->SetDestination(to->transform()->Position());
        Game().playerPeoples.push_back(people);
        return people;
    }
    int LiveUnits() {
        int count = 0;
        for (PeopleComponent* people : engine::Live(Game().playerPeoples)) {
            EXPECT_NE(people->gameObject(), nullptr);
            ++count;
        }
        return count;
    }
};

TEST_F(LifetimeTest, UnitsDestroyedMidWalkReadAsGoneInTheAttemptsList) {
    StartGame();
    PeopleComponent* first = SendUnit(Cell(1, 1), Cell(0, 3));
    SendUnit(Cell(1, 1), Cell(0, 3));
    PeopleComponent* third = SendUnit(Cell(1, 1), Cell(0, 3));
    Frame(10);
    Scene().Destroy(first->gameObject());
    Scene().DestroyImmediate(third->gameObject());
    // Several frames, so the memory of the destroyed units is really given back before the list is read.
    Frame(5);
    ASSERT_EQ(Game().playerPeoples.size(), 3u);
    EXPECT_EQ(Game().playerPeoples[0].Get(), nullptr);
    EXPECT_NE(Game().playerPeoples[1].Get(), nullptr);
    EXPECT_EQ(Game().playerPeoples[2].Get(), nullptr);
    EXPECT_EQ(LiveUnits(), 1);
}

TEST_F(LifetimeTest, ADestroyedCellReadsAsGoneToUnitsNeighboursAndTheCellList) {
    StartGame();
    HexComponent* target = Cell(0, 3);
    const std::int32_t index = target->index;
    PeopleComponent* people = SendUnit(Cell(1, 1), target);
    // Deactivating a cell keeps every reference to it: it is still the same cell.
    target->gameObject()->SetActive(false);
    Frame(3);
    EXPECT_EQ(people->endHex.Get(), target);
    target->gameObject()->SetActive(true);

    Scene().Destroy(target->gameObject());
    Frame(5);
    EXPECT_EQ(people->endHex.Get(), nullptr);
    EXPECT_NE(people->startHex.Get(), nullptr);
    EXPECT_EQ(Game().hexs[static_cast<std::size_t>(index)].Get(), nullptr);
    // Every other cell keeps its place in the list, and no neighbour list yields the gone cell.
    for (std::size_t i = 0; i < Game().hexs.size(); ++i) {
        if (HexComponent* hex = Game().hexs[i].Get()) {
            EXPECT_EQ(hex->index, static_cast<std::int32_t>(i));
            for (HexComponent* n : engine::Live(hex->neighboringHexs)) {
                EXPECT_NE(n->index, index);
            }
            // Both walk the neighbours, one of them gone.
            hex->CheckNeighboringTowers();
            hex->SetHexColor(engine::Color(1, 0, 0, 1), nullptr);
        }
    }
    Frame(70);
}

TEST_F(LifetimeTest, AReloadWhileUnitsWalkAndTweensRunLeavesOnlyGoneReferences) {
    StartGame();
    std::vector<engine::WeakRef<PeopleComponent>> units;
    for (int i = 0; i < 8; ++i) {
        units.push_back(SendUnit(Cell(1, 1), Cell(0, 3)));
    }
    const engine::WeakRef<HexComponent> swept(Cell(0, 3));
    Cell(0, 3)->SetHexColor(engine::Color(0, 0, 1, 1), Cell(1, 1)->transform());
    Frame(20);
    ASSERT_GT(engine::TweenManager::Instance().ActiveCount(), 0);

    engine::SceneManager::LoadScene("scenes/board_game");
    Frame(30);
    ASSERT_TRUE(Errors().empty()) << Errors()[0];
    for (const engine::WeakRef<PeopleComponent>& unit : units) {
        EXPECT_EQ(unit.Get(), nullptr);
    }
    EXPECT_EQ(swept.Get(), nullptr);
    // The new attempt has its own cells, all alive, and no units of the old one.
    EXPECT_FALSE(Game().hexs.empty());
    for (const engine::WeakRef<HexComponent>& hex : Game().hexs) {
        EXPECT_NE(hex.Get(), nullptr);
    }
    EXPECT_TRUE(Game().playerPeoples.empty());
}

}  // namespace
}  // namespace board_test
