// Walking units and the navigation surface built from the placed level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardFixture.h"
#include "board/NavMeshSystem.h"
#include "board/PeopleComponent.h"
#include "engine/nav/NavSurface.h"
#include "engine/scene_io/Assets.h"
#include "engine/scene_io/PrefabInstantiate.h"
#include "engine/signals/Signals.h"
#include "model/GameSignals.h"

namespace board_test {
namespace {

// Units are created directly from the template instead of waiting for the game to send them, so
// each test controls the side and both ends of the walk.
class UnitsAndNavigationTest : public BoardTest {
  protected:
    // The side is set before SetModel, which picks the look from it. The unit is not added to the
    // attempt's unit lists, so only the scene knows it.
    PeopleComponent* SendUnit(HexComponent* from, HexComponent* to, EHexType side) {
        engine::GameObject* unit = engine::Instantiate(*engine::Assets::LoadPrefab("prefabs/people"),
                                                       from->transform()->Position(), engine::IdentityQuat());
        auto* people = unit->GetComponent<PeopleComponent>();
        people->hexType = side;
        people->SetModel();
        people->startHex = from;
        people->endHex = to;
        people->agent->SetDestination(to->transform()->Position());
        return people;
    }
    // One flag per model in the order of peopleModels, so an enemy unit reads as false, true,
    // false, false.
    static std::vector<bool> Shown(const PeopleComponent& people) {
        std::vector<bool> shown;
        for (const engine::GameObject* model : people.peopleModels) {
            shown.push_back(model->ActiveSelf());
        }
        return shown;
    }
    // The system is looked up and dereferenced on each call, so this must not be used once the
    // system has been destroyed.
    NavMeshSystem& Nav() { return *Boot().GetSystem<NavMeshSystem>(); }
};

TEST_F(UnitsAndNavigationTest, AUnitShowsTheLookOfItsSideOnly) {
    StartGame();
    struct Case {
        EHexType side;
        std::vector<bool> shown;
    };
    // Purchased and inactive have no look of their own, and every model must then be hidden rather
    // than left as the template has it.
    const std::vector<Case> cases = {
        {EHexType::player, {true, false, false, false}},
        {EHexType::enemy, {false, true, false, false}},
        {EHexType::enemy_1, {false, false, true, false}},
        {EHexType::enemy_2, {false, false, false, true}},
        {EHexType::purchased, {false, false, false, false}},
        {EHexType::inactive, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        PeopleComponent* people = SendUnit(Cell(1, 1), Cell(0, 3), c.side);
        EXPECT_EQ(Shown(*people), c.shown) << static_cast<int>(c.side);
        EXPECT_EQ(people->agent, people->GetComponent<engine::NavMeshAgent>());
        ASSERT_NE(people->render, nullptr);
        // The renderer is that of the first model whatever the side, even when that model is
        // hidden.
        EXPECT_EQ(people->render, people->peopleModels[0]->GetComponent<engine::SkinnedMeshRenderer>());
    }
}

TEST_F(UnitsAndNavigationTest, TheSurfaceIsBuiltFromTheVisibleCellsAndRebuiltOnRequest) {
    StartGame();
    ASSERT_NE(Nav().nav, nullptr);
    EXPECT_EQ(Nav().nav, Nav().GetComponent<engine::NavSurface>());
    ASSERT_NE(Nav().nav->Mesh(), nullptr);
    // 15 cells in the level, the inactive one hidden before the build.
    EXPECT_EQ(Nav().nav->Mesh()->PolygonCount(), 14u);

    // A unit on its way keeps its destination across a rebuild.
    PeopleComponent* people = SendUnit(Cell(1, 1), Cell(0, 3), EHexType::player);
    // The unit gets a few frames to obtain its path before the rebuild, so there is a path to
    // keep.
    Frame(5);
    ASSERT_TRUE(people->agent->HasPath());
    const engine::Vec3 destination = people->agent->Destination();
    // The hidden cell is neither end of the unit's walk, so the destination stays on the surface.
    Cell(3, 0)->gameObject()->SetActive(false);
    engine::Signals::Get<BuildNavMeshSignal>().Dispatch();
    // No frame runs between the dispatch and this check, so the listener must rebuild within
    // Dispatch itself: 14 polygons less the hidden cell leave 13.
    EXPECT_EQ(Nav().nav->Mesh()->PolygonCount(), 13u);
    EXPECT_EQ(people->agent->Destination(), destination);
    EXPECT_TRUE(people->agent->HasPath());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(UnitsAndNavigationTest, TheRebuildListenerGoesWithTheSystem) {
    StartGame();
    // The signal is held by reference from before the system goes, so its listeners can be counted
    // afterwards.
    auto& rebuild = engine::Signals::Get<BuildNavMeshSignal>();
    EXPECT_EQ(rebuild.ListenerCount(), 1u);
    engine::Destroy(Nav().gameObject());
    Frame();
    EXPECT_EQ(rebuild.ListenerCount(), 0u);
    // A listener left behind would run here on a destroyed system; with none, the dispatch does
    // nothing.
    rebuild.Dispatch();
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace board_test
