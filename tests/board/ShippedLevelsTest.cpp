// Every level the game ships, checked on its own walking surface: a unit that leaves the player's first cell
// can reach every cell the board shows, and a crowd sent across a board gets there without piling up.
// The levels are found in the content folder when the test runs, so a new level is checked without a change
// here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "board/HexComponent.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavWorld.h"
#include "engine/scene_io/Assets.h"
#include "engine/scene_io/PrefabInstantiate.h"
#include "support/ShippedLevels.h"

namespace board_test {
namespace {

namespace fs = std::filesystem;

// World units: how close a path's end or a walking unit must come to a cell's centre (the cell's hexagon
// reaches 2.5 from it, a neighbour's centre is 4.33 away).
constexpr float kReach = 3.0f;

using hexhold_test::ShippedLevels;

class ShippedLevelsTest : public BoardTest {
  protected:
    // The level placed in a fresh runtime over the game's content, its holes hidden as the board hides them
    // at the start of play, and the walking surface built over what is left. Returns the cells that show.
    std::vector<HexComponent*> PlaceLevel(const std::string& level) {
        StartRuntime(1.0 / 60.0, GameContentRoot());
        engine::GameObject* placed = engine::Instantiate(*engine::Assets::LoadPrefab(level));
        std::vector<HexComponent*> shown;
        for (HexComponent* hex : placed->GetComponentsInChildren<HexComponent>()) {
            if (hex->hexType == EHexType::inactive) {
                hex->gameObject()->SetActive(false);
            } else {
                shown.push_back(hex);
            }
        }
        auto* surface = Scene().CreateGameObject("NavMesh")->AddComponent<engine::NavSurface>();
        EXPECT_TRUE(surface->Build()) << level;
        if (surface->Mesh() != nullptr) {
            // One polygon per shown cell: none was refused.
            EXPECT_EQ(surface->Mesh()->PolygonCount(), shown.size()) << level;
        }
        return shown;
    }

    static HexComponent* FirstPlayerCell(const std::vector<HexComponent*>& cells) {
        for (HexComponent* hex : cells) {
            if (hex->hexType == EHexType::player) {
                return hex;
            }
        }
        return nullptr;
    }

    // The shown cell farthest from `from` in a straight line (the first of equals).
    static HexComponent* FarthestCell(const std::vector<HexComponent*>& cells, const HexComponent& from) {
        HexComponent* farthest = nullptr;
        float best = -1.0f;
        for (HexComponent* hex : cells) {
            const float d = glm::distance(hex->transform()->Position(), from.transform()->Position());
            if (d > best) {
                best = d;
                farthest = hex;
            }
        }
        return farthest;
    }

    engine::NavMeshAgent* SpawnUnit(engine::Vec3 at) {
        engine::GameObject* unit =
            engine::Instantiate(*engine::Assets::LoadPrefab("prefabs/people"), at, engine::IdentityQuat());
        auto* agent = unit->GetComponent<engine::NavMeshAgent>();
        EXPECT_NE(agent, nullptr) << "the unit template walks with a NavMeshAgent";
        return agent;
    }
};

class EveryShippedLevel : public ShippedLevelsTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(EveryShippedLevel, EveryShownCellCanBeReachedFromThePlayersFirstCell) {
    const std::string level = GetParam();
    const std::vector<HexComponent*> cells = PlaceLevel(level);
    ASSERT_TRUE(Errors().empty()) << Errors()[0];
    HexComponent* start = FirstPlayerCell(cells);
    ASSERT_NE(start, nullptr) << level << " has no player cell";
    const engine::Vec3 from = start->transform()->Position();

    engine::NavWorld& nav = engine::NavWorld::For(Scene());
    std::vector<engine::Vec3> corners;
    for (HexComponent* hex : cells) {
        const engine::Vec3 to = hex->transform()->Position();
        ASSERT_TRUE(nav.CalculatePath(from, to, corners)) << level << ": " << hex->gameObject()->Path();
        ASSERT_FALSE(corners.empty()) << level << ": " << hex->gameObject()->Path();
        EXPECT_LE(glm::distance(corners.back(), to), kReach)
            << level << ": no way from " << start->gameObject()->Path() << " to "
            << hex->gameObject()->Path();
    }

    // One unit really walks to the far end of the board. A path of length L takes about L / speed seconds;
    // the bound allows for the start, the corners and the slowing down with room to spare.
    HexComponent* target = FarthestCell(cells, *start);
    const engine::Vec3 goal = target->transform()->Position();
    ASSERT_TRUE(nav.CalculatePath(from, goal, corners));
    float length = glm::distance(from, corners.front());
    for (std::size_t i = 1; i < corners.size(); ++i) {
        length += glm::distance(corners[i - 1], corners[i]);
    }
    engine::NavMeshAgent* agent = SpawnUnit(from);
    ASSERT_NE(agent, nullptr);
    ASSERT_TRUE(agent->SetDestination(goal));
    const int maxFrames = static_cast<int>(2.0f * length / agent->speed * 60.0f) + 180;
    int frames = 0;
    while (frames < maxFrames && glm::distance(agent->transform()->Position(), goal) > kReach) {
        Frame();
        ++frames;
    }
    EXPECT_LE(glm::distance(agent->transform()->Position(), goal), kReach)
        << level << ": the unit sent to " << target->gameObject()->Path() << " is still "
        << glm::distance(agent->transform()->Position(), goal) << " away after " << frames << " frames";
    EXPECT_TRUE(Errors().empty()) << Errors()[0];
}

INSTANTIATE_TEST_SUITE_P(Content, EveryShippedLevel, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return fs::path(info.param).filename().string();
                         });

TEST_F(ShippedLevelsTest, TheLevelsAreFound) {
    const std::vector<std::string> levels = ShippedLevels();
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels.front(), "levels/level_01");
}

// A crowd leaves one cell for the far side of the first level. A unit that arrives is taken off the board,
// as arriving units are in play (they join or fight the cell), so the ones behind are not blocked by a
// standing crowd. Along the way no two units ever stand on one spot.
// The walking surface of the largest level, pinned bit for bit (polygons, their order, corners, adjacency):
// the navigation builder and the order it takes the cells in may get faster, never different. A deliberate
// change of the level's layout re-pins the figure, as it re-pins the game runs.
TEST_F(ShippedLevelsTest, TheLargestLevelsSurfaceIsPinned) {
    PlaceLevel("levels/level_15");
    const std::shared_ptr<const engine::NavMesh>& mesh = engine::NavWorld::For(Scene()).Mesh();
    ASSERT_NE(mesh, nullptr);
    const std::uint64_t fingerprint = engine::NavMeshBuilder::Fingerprint(*mesh);
    EXPECT_EQ(fingerprint, 0x4b65524c2b9f480bull) << "0x" << std::hex << fingerprint;
}

TEST_F(ShippedLevelsTest, TwoHundredUnitsFromOneCellAllArriveWithoutStackingUp) {
    const std::vector<HexComponent*> cells = PlaceLevel("levels/level_01");
    HexComponent* start = FirstPlayerCell(cells);
    ASSERT_NE(start, nullptr);
    HexComponent* target = FarthestCell(cells, *start);
    const engine::Vec3 from = start->transform()->Position();
    const engine::Vec3 goal = target->transform()->Position();
    ASSERT_GT(glm::distance(from, goal), 4.0f * kReach);

    constexpr int kUnits = 200;
    std::vector<engine::NavMeshAgent*> units;
    for (int i = 0; i < kUnits; ++i) {
        units.push_back(SpawnUnit(from));
        ASSERT_NE(units.back(), nullptr);
        ASSERT_TRUE(units.back()->SetDestination(goal));
    }

    constexpr int kMaxFrames = 60 * 60;
    constexpr int kSampleEvery = 5;
    std::vector<bool> arrived(kUnits, false);
    int remaining = kUnits;
    int frame = 0;
    std::vector<engine::Vec3> positions;
    while (remaining > 0 && frame < kMaxFrames) {
        Frame();
        ++frame;
        positions.clear();
        for (int i = 0; i < kUnits; ++i) {
            if (arrived[static_cast<std::size_t>(i)]) {
                continue;
            }
            const engine::Vec3 at = units[static_cast<std::size_t>(i)]->transform()->Position();
            if (glm::distance(at, goal) <= kReach) {
                arrived[static_cast<std::size_t>(i)] = true;
                units[static_cast<std::size_t>(i)]->gameObject()->SetActive(false);
                --remaining;
            } else {
                positions.push_back(at);
            }
        }
        if (frame % kSampleEvery != 0) {
            continue;
        }
        for (std::size_t a = 0; a < positions.size(); ++a) {
            for (std::size_t b = a + 1; b < positions.size(); ++b) {
                ASSERT_GT(glm::distance(positions[a], positions[b]), 1e-3f)
                    << "two units on one spot at frame " << frame << ": (" << positions[a].x << ", "
                    << positions[a].z << ")";
            }
        }
    }
    EXPECT_EQ(remaining, 0) << "units still on their way after " << frame << " frames";
    EXPECT_TRUE(Errors().empty()) << Errors()[0];
}

}  // namespace
}  // namespace board_test
