#pragma once
// The board's geometry as the level checks see it; the layout itself (spacing, row step, cell scale) is
// board/HexLayout.h. The game treats as adjacent every cell whose collider the 5.0 sphere around a cell's
// centre reaches; the next ring of cells is 7.5 away, so a correctly spaced board gives each cell exactly its
// six touching neighbours.
#include "board/HexComponent.h"
#include "board/HexLayout.h"

namespace leveltool {

inline constexpr float kNeighbourRadius = HexComponent::kNeighbourRadius;
// Two cells closer than this are one cell written twice.
inline constexpr float kOverlapDistance = 1.0f;
// Closer than this (and not overlapping) the hexagons cut into each other.
inline constexpr float kTooCloseDistance = 4.2f;

}  // namespace leveltool
