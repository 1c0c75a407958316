#pragma once
// The board's layout, as every level is written and every tool, test and benchmark builds boards: pointy-top
// hexagonal cells (flat sides facing +x and -x) on the XZ plane, the cell template scaled by kCellScale (so
// the hexagon's circumradius is 2.5 world units). Neighbours along a row sit kCellSpacing apart in x; each
// row lies kRowStep further along -z and odd rows are shifted half a cell along +x, which puts the diagonal
// neighbours kCellSpacing away too. HexComponent::kNeighbourRadius (5) reaches the six touching cells and not
// the next ring, which starts kCellSpacing * sqrt(3) = 7.5 away.
#include "engine/core/Math.h"

namespace HexLayout {

inline constexpr float kCellScale = 2.5f;     // the cell template's scale: the hexagon's circumradius
inline constexpr float kCellSpacing = 4.33f;  // centre to centre along a row (x): circumradius * sqrt(3)
inline constexpr float kRowStep = 3.75f;      // row to row (z): circumradius * 1.5

// The centre of the cell in `column` of `row` (row 0 at z = 0, later rows along -z), relative to the level.
inline engine::Vec3 CellCentre(int column, int row) {
    const float shift = (row % 2 != 0) ? 0.5f : 0.0f;
    return engine::Vec3(kCellSpacing * (static_cast<float>(column) + shift), 0.0f,
                        -kRowStep * static_cast<float>(row));
}

}  // namespace HexLayout
