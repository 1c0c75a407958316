// The cell: neighbours, tower models and plain bases, the colour sweep, the gem pop-up and the click
// listener.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "board/HexClickListenerComponent.h"
#include "board/HexComponent.h"
#include "board/HexLayout.h"
#include "engine/core/LiveRefs.h"
#include "engine/gfx/Camera.h"
#include "engine/input/InputEvent.h"
#include "engine/scene_io/Assets.h"
#include "engine/scene_io/PrefabInstantiate.h"
#include "engine/tween/TweenManager.h"

namespace board_test {
namespace {

using engine::Vec3;

constexpr float kSpacing = HexLayout::kCellSpacing;

class HexComponentTest : public BoardTest {
  protected:
    // A lone copy of the cell template, outside any level, with the given owner.
    HexComponent* PlaceCell(Vec3 position, EHexType type) {
        if (!prefab_) {
            StartRuntime();
            prefab_ = engine::Assets::LoadPrefab("prefabs/hex_cell");
        }
        engine::GameObject* cell = engine::Instantiate(*prefab_, position, engine::IdentityQuat());
        auto* hex = cell->GetComponent<HexComponent>();
        hex->hexType = type;
        return hex;
    }

  private:
    engine::Prefab* prefab_ = nullptr;
};

// The yaw (degrees, 0 along +z, growing towards +x) a sweep with this "_Rotation_Degrees" travels along.
engine::Vec3 TravelDirection(float rotationDegrees) {
    const float yaw = (rotationDegrees + 30.0f) * engine::kDegToRad;
    return Vec3(std::sin(yaw), 0.0f, std::cos(yaw));
}

TEST_F(HexComponentTest, NeighboursAreTheAdjacentCellsInHierarchyOrderWithoutHolesOrInactiveCells) {
    StartGame();
    struct Case {
        int row, column;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        // Interior: all six.
        {1, 1, {"Hex_0_1", "Hex_0_2", "Hex_1_0", "Hex_1_2", "Hex_2_1", "Hex_2_2"}},
        // Next to the inactive cell Hex_3_2: it never counts.
        {2, 2, {"Hex_1_1", "Hex_1_2", "Hex_2_1", "Hex_2_3", "Hex_3_1"}},
        // Edge, beside the inactive cell and the missing Hex_3_3.
        {2, 3, {"Hex_1_2", "Hex_1_3", "Hex_2_2"}},
        // Corner.
        {0, 0, {"Hex_0_1", "Hex_1_0"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Names(Cell(c.row, c.column)->neighboringHexs), c.expected)
            << "Hex_" << c.row << "_" << c.column;
    }
    for (HexComponent* hex : engine::Live(Game().hexs)) {
        for (HexComponent* n : engine::Live(hex->neighboringHexs)) {
            EXPECT_NE(n->hexType, EHexType::inactive);
            EXPECT_NE(n, hex);
        }
    }
}

TEST_F(HexComponentTest, ACellWithNothingWithinReachHasNoNeighbours) {
    HexComponent* alone = PlaceCell(Vec3(0.0f), EHexType::purchased);
    // The next ring of a board lies 7.5 away: out of reach of the 5.0 sphere.
    HexComponent* far = PlaceCell(Vec3(7.5f, 0.0f, 0.0f), EHexType::purchased);
    EXPECT_TRUE(alone->neighboringHexs.empty());
    EXPECT_TRUE(far->neighboringHexs.empty());
    EXPECT_EQ(alone->render, alone->GetComponent<engine::MeshRenderer>());
    ASSERT_NE(alone->clickListener, nullptr);
    EXPECT_EQ(alone->clickListener->hex, alone);
}

TEST_F(HexComponentTest, TowerLevelFollowsTheUnitsOverAThirdOfTheCap) {
    struct Case {
        std::int32_t max, count, level;
    };
    const std::vector<Case> cases = {
        {2, 0, 0},   {2, 5, 0},                                         // a third of 2 is 0: always level 0
        {9, 100, 2}, {9, -3, 0}, {9, 3, 1},                             //
        {15, 4, 0},  {15, 5, 1}, {15, 9, 1}, {15, 10, 2}, {15, 15, 2},  //
        {0, 0, 0},
    };
    HexComponent* hex = PlaceCell(Vec3(0.0f), EHexType::enemy_1);
    hex->hexInstalled = true;
    for (const Case& c : cases) {
        hex->maxPeopleCount = c.max;
        hex->currentPeopleCount = c.count;
        hex->SetModel();
        EXPECT_EQ(HexComponent::TowerLevel(c.count, c.max), c.level) << c.max << " / " << c.count;
        EXPECT_EQ(VisibleTower(*hex), c.level) << c.max << " / " << c.count;
        EXPECT_TRUE(GroupShown(*hex, 2));
        EXPECT_EQ(VisibleModels(*hex), 2) << "only the owner's group and one tower";
    }
    // A new owner's model replaces the old one.
    hex->hexType = EHexType::player;
    hex->SetModel();
    EXPECT_TRUE(GroupShown(*hex, 0));
    EXPECT_FALSE(GroupShown(*hex, 2));
    EXPECT_EQ(VisibleModels(*hex), 2);
}

TEST_F(HexComponentTest, ASlotTakenBesideATowerBecomesAPlainBaseForGood) {
    HexComponent* first = PlaceCell(Vec3(0.0f), EHexType::purchased);
    HexComponent* second = PlaceCell(Vec3(kSpacing, 0.0f, 0.0f), EHexType::purchased);
    ASSERT_EQ(second->neighboringHexs, engine::WeakRefsTo(std::vector<HexComponent*>{first}));

    // No neighbour shows a tower: a tower.
    first->hexType = EHexType::player;
    first->SetModel();
    EXPECT_TRUE(first->hexInstalled);
    EXPECT_FALSE(first->simple);
    EXPECT_EQ(VisibleTower(*first), 0);

    // Beside it: a plain base that never grows a tower, not even under a new owner.
    second->hexType = EHexType::player;
    second->SetModel();
    EXPECT_TRUE(second->hexInstalled);
    EXPECT_TRUE(second->simple);
    EXPECT_TRUE(GroupShown(*second, 0));
    EXPECT_EQ(VisibleTower(*second), -1);
    second->currentPeopleCount = 15;
    second->hexType = EHexType::enemy;
    second->SetModel();
    EXPECT_TRUE(GroupShown(*second, 1));
    EXPECT_EQ(VisibleModels(*second), 1);
}

TEST_F(HexComponentTest, SetModelLeavesFreeSlotsAndInactiveCellsAsTheyAre) {
    for (EHexType type : {EHexType::purchased, EHexType::inactive}) {
        HexComponent* hex = PlaceCell(Vec3(30.0f * static_cast<float>(type), 0.0f, 0.0f), type);
        hex->hexUpgrades[3].upgrades[1]->SetActive(true);
        hex->SetModel();
        EXPECT_FALSE(hex->hexInstalled);
        EXPECT_TRUE(hex->hexUpgrades[3].upgrades[1]->ActiveSelf());
        EXPECT_EQ(VisibleModels(*hex), 1);
    }
}

TEST_F(HexComponentTest, TheSweepSwapsTheColoursAndRunsTheThresholdDownOverOneSecond) {
    StartGame();
    HexComponent* hex = Cell(2, 2);
    engine::Material* material = hex->render->GetMaterial();
    const engine::Color before = material->GetColor("_SecondColor");
    const engine::Color blue(0.1f, 0.3f, 1.0f, 1.0f);
    hex->hexType = EHexType::player;
    const std::size_t roots = Scene().Roots().size();
    hex->SetHexColor(blue, nullptr);

    EXPECT_EQ(material->GetColor("_FirstColor"), before);
    EXPECT_EQ(material->GetColor("_SecondColor"), blue);
    EXPECT_FLOAT_EQ(material->GetFloat("_Treshold"), 4.0f);
    // Finding the direction leaves nothing behind.
    EXPECT_EQ(Scene().Roots().size(), roots);
    EXPECT_EQ(Cell(2, 1)->gameObject()->Children().size(), Cell(2, 3)->gameObject()->Children().size());
    EXPECT_TRUE(engine::TweenManager::Instance().IsTweening(hex));

    Frame(30);  // half-way, out-quad: 4 - 8 * 0.75
    EXPECT_NEAR(material->GetFloat("_Treshold"), -2.0f, 1e-3f);
    Frame(30);
    EXPECT_FLOAT_EQ(material->GetFloat("_Treshold"), -4.0f);
    EXPECT_FALSE(engine::TweenManager::Instance().IsTweening(hex));
    EXPECT_EQ(material->GetColor("_SecondColor"), blue);
}

TEST_F(HexComponentTest, TheSweepComesFromWhereTheChangeCameFrom) {
    StartGame();
    struct Case {
        const char* what;
        int row, column;
        EHexType newOwner;
        engine::Transform* start;
        Vec3 from;
    };
    const std::vector<Case> cases = {
        // The attacker's start cell.
        {"start cell", 2, 3, EHexType::enemy, Cell(1, 3)->transform(), Cell(1, 3)->transform()->Position()},
        // No start: the last neighbour of the new owner (Hex_1_1 and Hex_2_1 are the player's; the later
        // wins).
        {"last neighbour", 2, 2, EHexType::player, nullptr, Cell(2, 1)->transform()->Position()},
        // No start and no neighbour of the new owner: the world origin.
        {"origin", 1, 2, EHexType::enemy_1, nullptr, Vec3(0.0f)},
    };
    for (const Case& c : cases) {
        HexComponent* hex = Cell(c.row, c.column);
        hex->hexType = c.newOwner;
        hex->SetHexColor(engine::Color(1.0f), c.start);
        const float rotation = hex->render->GetMaterial()->GetFloat("_Rotation_Degrees");
        const Vec3 travel = glm::normalize(hex->transform()->Position() - c.from);
        EXPECT_NEAR(glm::dot(TravelDirection(rotation), travel), 1.0f, 1e-4f) << c.what;
    }
    // The values themselves: yaw of the travel minus 30, the yaw read in [0, 360).
    EXPECT_NEAR(Cell(2, 3)->render->GetMaterial()->GetFloat("_Rotation_Degrees"), 300.0f, 0.01f);
    EXPECT_NEAR(Cell(2, 2)->render->GetMaterial()->GetFloat("_Rotation_Degrees"), 60.0f, 0.01f);
    EXPECT_NEAR(Cell(1, 2)->render->GetMaterial()->GetFloat("_Rotation_Degrees"),
                std::atan2(10.825f, 3.75f) * engine::kRadToDeg - 30.0f, 0.01f);
}

// The sweep's angle is worked out without an object; it must keep the bits of the pointer object that
// turns with LookAt under the cell it stands in (stored content and the pinned runs hold those bits).
TEST(HexSweepYaw, HasTheBitsOfAPointerObjectTurnedWithLookAt) {
    engine::Scene scene;
    engine::Transform* turned = scene.CreateGameObject("Turned")->transform();
    turned->SetLocalPosition(Vec3(3.5f, 0.25f, -7.125f));
    turned->SetLocalEulerAngles(Vec3(10.0f, 47.0f, -5.0f));
    turned->SetLocalScale(Vec3(1.5f, 0.5f, 2.0f));
    engine::Transform* nested = scene.CreateGameObject("Nested", turned)->transform();
    nested->SetLocalPosition(Vec3(-1.0f, 2.0f, 0.3f));
    nested->SetLocalEulerAngles(Vec3(0.0f, -120.0f, 0.0f));
    engine::Transform* cell = scene.CreateGameObject("Cell")->transform();
    cell->SetLocalPosition(Vec3(-12.99f, 0.0f, 7.5f));

    const std::vector<engine::Transform*> origins = {nullptr, cell, turned, nested};
    const std::vector<Vec3> targets = {Vec3(12.99f, 0.0f, -7.5f),
                                       Vec3(0.0f, 0.0f, 15.0f),
                                       Vec3(-4.0f, 0.0f, -2.5f),
                                       Vec3(-12.99f, 0.0f, 7.5f),
                                       Vec3(0.0f),
                                       Vec3(-0.0f, 3.0f, 0.0f)};
    for (std::size_t o = 0; o < origins.size(); ++o) {
        for (const Vec3 target : targets) {
            engine::GameObject* pointer = scene.CreateGameObject("Pointer", origins[o]);
            engine::Transform* t = pointer->transform();
            t->SetLocalEulerAngles(Vec3(0.0f));
            t->SetLocalPosition(Vec3(0.0f));
            t->LookAt(target);
            const float expected = t->EulerAngles().y;
            scene.DestroyImmediate(pointer);
            const float yaw = HexComponent::SweepYaw(origins[o], target);
            EXPECT_EQ(std::signbit(yaw), std::signbit(expected)) << o;
            EXPECT_EQ(yaw, expected) << "origin " << o << " target " << target.x << " " << target.y << " "
                                     << target.z;
        }
    }
}

TEST_F(HexComponentTest, ASweepDiesWithItsCell) {
    StartGame();
    HexComponent* hex = Cell(0, 1);
    hex->SetHexColor(engine::Color(1.0f), nullptr);
    ASSERT_EQ(engine::TweenManager::Instance().ActiveCount(), 1);
    engine::Destroy(hex->gameObject());
    Frame(3);
    EXPECT_EQ(engine::TweenManager::Instance().ActiveCount(), 0);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(HexComponentTest, AGemPopsUpForHalfASecondEach) {
    StartGame();
    HexComponent* hex = Cell(1, 1);
    hex->AddGemEffect();
    EXPECT_TRUE(hex->gem->ActiveSelf());
    EXPECT_EQ(hex->gemText->GetText(), "+1");
    Frame(18);  // 0.3 s: a second gem, its own half second
    hex->AddGemEffect();
    Frame(13);  // 0.5 s after the first: the first routine hides the pop-up
    EXPECT_FALSE(hex->gem->ActiveSelf());
    Frame(18);  // past 0.5 s after the second
    EXPECT_FALSE(hex->gem->ActiveSelf());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(HexComponentTest, PressingAndEnteringACellReportTheCell) {
    StartGame();
    std::vector<std::string> pressed;
    std::vector<std::string> entered;
    for (HexComponent* hex : engine::Live(Game().hexs)) {
        hex->clickListener->OnMouseDownEvent.Subscribe(
            [&pressed](HexComponent* h) { pressed.push_back(h->gameObject()->Name()); });
        hex->clickListener->OnMouseEnterEvent.Subscribe(
            [&entered](HexComponent* h) { entered.push_back(h->gameObject()->Name()); });
    }
    const engine::Camera* camera = engine::Camera::Main(Scene());
    auto screen = [camera](HexComponent* hex) {
        const Vec3 p = camera->WorldToScreenPoint(hex->transform()->Position());
        return engine::Vec2(p.x, p.y);
    };
    engine::Runtime& runtime = GetRuntime();
    runtime.InputEvents().Add(engine::InputEvent::PointerMove(screen(Cell(1, 1))));
    runtime.InputEvents().Add(engine::InputEvent::PointerDown(screen(Cell(1, 1))));
    Frame();
    runtime.InputEvents().Add(engine::InputEvent::PointerMove(screen(Cell(2, 2))));
    Frame();
    EXPECT_EQ(pressed, std::vector<std::string>{"Hex_1_1"});
    EXPECT_EQ(entered, (std::vector<std::string>{"Hex_1_1", "Hex_2_2"}));
}

}  // namespace
}  // namespace board_test
