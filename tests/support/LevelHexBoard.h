#pragma once
// A board laid out like the game's levels (board/HexLayout.h), shared by the physics tests and benchmarks: a
// level root holding hexagonal cells in offset rows with centres kSpacing apart, so every inner cell has
// exactly six others within the 5-unit neighbour radius (the next ring starts at kSpacing * sqrt(3) = 7.5).
// Rows run along +z here. Each cell has the children a real cell has (a model and a label, no colliders) and,
// on a direct child, a small box collider turned with the cell.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "board/HexLayout.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"

namespace hexhold_test {

using engine::BoxCollider;
using engine::GameObject;
using engine::Scene;
using engine::Vec3;

struct HexBoard {
    static constexpr float kSpacing = HexLayout::kCellSpacing;
    static constexpr float kRowStep = HexLayout::kRowStep;

    GameObject* level = nullptr;
    std::vector<GameObject*> cells;  // row by row, in hierarchy order
    int rows = 0;
    int columns = 0;

    static Vec3 CellPosition(int row, int column) {
        const float shift = (row % 2 != 0) ? kSpacing * 0.5f : 0.0f;
        return Vec3(static_cast<float>(column) * kSpacing + shift, 0.0f, static_cast<float>(row) * kRowStep);
    }

    GameObject* Cell(int row, int column) const {
        return cells[static_cast<std::size_t>(row * columns + column)];
    }

    // The cells whose centres lie within `radius` of cell (row, column), itself excluded, in board order.
    std::vector<GameObject*> CellsNear(int row, int column, float radius) const {
        std::vector<GameObject*> out;
        const Vec3 centre = CellPosition(row, column);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                if ((r != row || c != column) && glm::length(CellPosition(r, c) - centre) <= radius) {
                    out.push_back(Cell(r, c));
                }
            }
        }
        return out;
    }
};

// `origin` offsets the whole level, as a level placed away from the scene origin. `decorate` may add
// components to each cell; the board is built in one BuildScope, so every collider is registered before any
// Awake runs.
inline HexBoard BuildHexBoard(Scene& scene, int rows, int columns, Vec3 origin = Vec3(0.0f),
                              const std::function<void(GameObject&)>& decorate = {}) {
    HexBoard board;
    board.rows = rows;
    board.columns = columns;
    Scene::BuildScope scope(scene);
    board.level = scene.CreateGameObject("Level");
    board.level->transform()->SetPosition(origin);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            GameObject* cell = scene.CreateGameObject("Hex_" + std::to_string(r) + "_" + std::to_string(c),
                                                      board.level->transform());
            cell->transform()->SetLocalPosition(HexBoard::CellPosition(r, c));
            cell->transform()->SetLocalEulerAngles(Vec3(0.0f, 30.0f, 0.0f));
            scene.CreateGameObject("Model", cell->transform());
            scene.CreateGameObject("Label", cell->transform());
            GameObject* colliderObject = scene.CreateGameObject("Collider", cell->transform());
            auto* box = colliderObject->AddComponent<BoxCollider>();
            box->SetSize(Vec3(3.0f, 0.4f, 3.0f));
            box->SetCenter(Vec3(0.0f, 0.2f, 0.0f));
            if (decorate) {
                decorate(*cell);
            }
            board.cells.push_back(cell);
        }
    }
    scope.Commit();
    return board;
}

}  // namespace hexhold_test
