// The board's adjacency comes from a 5-unit sphere around each cell: on the game's spacing it must find the
// six cells around an inner cell and nothing further, in board order.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Instantiate.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/LevelHexBoard.h"

namespace engine {
namespace {

constexpr float kNeighbourRadius = 5.0f;

// What a cell does when it is created: every collider within the radius whose parent is another cell.
std::vector<GameObject*> FindNeighbours(GameObject& cell) {
    std::vector<GameObject*> neighbours;
    for (Collider* c : Physics::OverlapSphere(cell.transform()->Position(), kNeighbourRadius)) {
        GameObject* owner = c->gameObject()->Parent();
        if (owner != nullptr && owner != &cell && owner->Name().rfind("Hex_", 0) == 0) {
            neighbours.push_back(owner);
        }
    }
    return neighbours;
}

class NeighbourFinder : public Component {
    ENGINE_OBJECT(NeighbourFinder, Component)

  public:
    void Awake() override { neighbours = FindNeighbours(*gameObject()); }
    std::vector<GameObject*> neighbours;
};
ENGINE_REGISTER(NeighbourFinder)

class HexNeighbourTest : public ::testing::Test {
  protected:
    HexNeighbourTest() { Scene::SetActive(&scene_); }
    ~HexNeighbourTest() override { Scene::SetActive(nullptr); }
    Scene scene_;
};

TEST_F(HexNeighbourTest, EachCellFindsExactlyTheCellsAroundItInBoardOrder) {
    const hexhold_test::HexBoard board = hexhold_test::BuildHexBoard(scene_, 7, 9, Vec3(120, 0, -40));
    int inner = 0;
    for (int r = 0; r < board.rows; ++r) {
        for (int c = 0; c < board.columns; ++c) {
            const auto expected = board.CellsNear(r, c, kNeighbourRadius);
            EXPECT_EQ(FindNeighbours(*board.Cell(r, c)), expected) << "cell " << r << "," << c;
            if (r > 0 && r < board.rows - 1 && c > 0 && c < board.columns - 1) {
                EXPECT_EQ(expected.size(), 6u);
                ++inner;
            }
        }
    }
    EXPECT_EQ(inner, 5 * 7);
    // The sphere finds the cell's own collider too; the cell itself filters it out.
    const auto raw = PhysicsWorld::Of(scene_).OverlapSphere(board.Cell(3, 4)->transform()->Position(), 5.0f);
    EXPECT_EQ(raw.size(), 7u);
}

TEST_F(HexNeighbourTest, CellsFindTheirNeighboursWhenTheLevelIsPlaced) {
    // The level template lives away from the play area; placing a copy must give every copied cell its copied
    // neighbours from Awake, with the same rules as above.
    const hexhold_test::HexBoard proto = hexhold_test::BuildHexBoard(
        scene_, 5, 6, Vec3(0, 0, 5000), [](GameObject& cell) { cell.AddComponent<NeighbourFinder>(); });
    GameObject* level = Instantiate(*proto.level, Vec3(0), IdentityQuat());
    for (int r = 0; r < proto.rows; ++r) {
        for (int c = 0; c < proto.columns; ++c) {
            const int index = r * proto.columns + c;
            std::vector<GameObject*> expected;
            for (GameObject* original : proto.CellsNear(r, c, kNeighbourRadius)) {
                expected.push_back(level->FindChild(original->Name()));
            }
            const auto* finder =
                level->transform()->GetChild(index)->gameObject()->GetComponent<NeighbourFinder>();
            EXPECT_EQ(finder->neighbours, expected) << "cell " << r << "," << c;
        }
    }
}

TEST_F(HexNeighbourTest, ALoneCellHasNoNeighbours) {
    const hexhold_test::HexBoard board = hexhold_test::BuildHexBoard(scene_, 1, 1);
    hexhold_test::BuildHexBoard(scene_, 1, 1, Vec3(7.5f, 0, 0));  // just beyond the reach of the first
    EXPECT_TRUE(FindNeighbours(*board.Cell(0, 0)).empty());
}

}  // namespace
}  // namespace engine
