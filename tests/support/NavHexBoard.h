#pragma once
// Generated hex boards of any spacing, for the navigation tests and benchmarks: a scene root with one child
// per cell, each carrying a NavMeshSource hexagon sized so that neighbours touch. Cells are laid out in
// offset rows or columns, centres `spacing` apart, flat-top (angle offset 0) or pointy-top (angle offset 30).
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshSource.h"

namespace hexhold_test {

struct HexBoardShape {
    int columns = 5;
    int rows = 5;
    float spacing = 2.0f;
    bool pointyTop = false;
    float height = 0.0f;
    // (column, row) of cells left out.
    std::vector<std::pair<int, int>> holes;

    bool IsHole(int c, int r) const {
        for (const auto& h : holes) {
            if (h.first == c && h.second == r) {
                return true;
            }
        }
        return false;
    }
    float Radius() const { return spacing / std::sqrt(3.0f); }
    // Centre of cell (c, r). Flat-top: odd columns shifted half a step along +z. Pointy-top: odd rows shifted
    // half a step along +x.
    engine::Vec3 Centre(int c, int r) const {
        const float s = spacing;
        const float across = s * std::sqrt(3.0f) / 2.0f;
        if (pointyTop) {
            return engine::Vec3(s * (static_cast<float>(c) + ((r & 1) != 0 ? 0.5f : 0.0f)), height,
                                across * static_cast<float>(r));
        }
        return engine::Vec3(across * static_cast<float>(c), height,
                            s * (static_cast<float>(r) + ((c & 1) != 0 ? 0.5f : 0.0f)));
    }
    // Whether two cells touch (their centres are one spacing apart).
    bool Adjacent(int c0, int r0, int c1, int r1) const {
        const engine::Vec3 d = Centre(c0, r0) - Centre(c1, r1);
        const float dist = std::sqrt(d.x * d.x + d.z * d.z);
        return std::fabs(dist - spacing) < 1e-3f * spacing;
    }
};

// A board of about `cells` cells, centres `spacing` apart, with a scattered ~1-in-11 pattern of holes that
// keeps it connected.
inline HexBoardShape GeneratedBoard(int cells, float spacing = 2.0f, bool pointyTop = false) {
    HexBoardShape shape;
    const int side = static_cast<int>(std::ceil(std::sqrt(cells * 1.1)));
    shape.columns = side;
    shape.rows = side;
    shape.spacing = spacing;
    shape.pointyTop = pointyTop;
    for (int c = 1; c + 1 < side; ++c) {
        for (int r = 1; r + 1 < side; ++r) {
            if ((c * 7 + r * 13) % 11 == 0 && (c % 3) != 0) {
                shape.holes.emplace_back(c, r);
            }
        }
    }
    return shape;
}

struct HexBoard {
    HexBoardShape shape;
    engine::GameObject* root = nullptr;
    std::vector<engine::GameObject*> cells;  // in hierarchy order
    std::vector<std::pair<int, int>> coords;

    engine::Vec3 Centre(int c, int r) const { return shape.Centre(c, r); }
    int IndexOf(int c, int r) const {
        for (std::size_t i = 0; i < coords.size(); ++i) {
            if (coords[i].first == c && coords[i].second == r) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
};

inline HexBoard MakeHexBoard(engine::Scene& scene, const HexBoardShape& shape) {
    HexBoard board;
    board.shape = shape;
    board.root = scene.CreateGameObject("Board");
    for (int c = 0; c < shape.columns; ++c) {
        for (int r = 0; r < shape.rows; ++r) {
            if (shape.IsHole(c, r)) {
                continue;
            }
            engine::GameObject* cell = scene.CreateGameObject(
                "cell_" + std::to_string(c) + "_" + std::to_string(r), board.root->transform());
            cell->transform()->SetLocalPosition(shape.Centre(c, r));
            auto* source = cell->AddComponent<engine::NavMeshSource>();
            source->sides = 6;
            source->radius = shape.Radius();
            source->angleOffsetDegrees = shape.pointyTop ? 30.0f : 0.0f;
            board.cells.push_back(cell);
            board.coords.emplace_back(c, r);
        }
    }
    return board;
}

// The same hexagons as a polygon soup, for builder tests and the Recast comparison.
inline engine::NavPolygonSoup HexSoup(const HexBoardShape& shape) {
    engine::NavPolygonSoup soup;
    const float radius = shape.Radius();
    for (int c = 0; c < shape.columns; ++c) {
        for (int r = 0; r < shape.rows; ++r) {
            if (shape.IsHole(c, r)) {
                continue;
            }
            const engine::Vec3 centre = shape.Centre(c, r);
            engine::Vec3 corners[6];
            for (int k = 0; k < 6; ++k) {
                const float a = (static_cast<float>(k) * 60.0f + (shape.pointyTop ? 30.0f : 0.0f)) *
                                3.14159265358979f / 180.0f;
                corners[k] = centre + engine::Vec3(radius * std::cos(a), 0.0f, radius * std::sin(a));
            }
            soup.Add(corners, 6);
        }
    }
    return soup;
}

}  // namespace hexhold_test
