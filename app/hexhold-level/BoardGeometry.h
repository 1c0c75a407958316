#pragma once
// The board's geometry as the game sees it. Cells are pointy-top hexagons of circumradius 2.5 (flat sides
// facing +x and -x) lying on the XZ plane: neighbours along a row sit 4.33 apart in x, and each row is 3.75
// further along -z and shifted by half a cell, which puts the diagonal neighbours 4.33 away too. The game
// treats as adjacent every cell whose collider the 5.0 sphere around a cell's centre reaches; the next ring
// of cells is 7.5 away, so a correctly spaced board gives each cell exactly its six touching neighbours.
namespace leveltool {

inline constexpr float kCellSpacing = 4.33f;  // centre to centre along a row (x)
inline constexpr float kRowSpacing = 3.75f;   // row to row (z)
inline constexpr float kNeighbourRadius = 5.0f;
// Two cells closer than this are one cell written twice.
inline constexpr float kOverlapDistance = 1.0f;
// Closer than this (and not overlapping) the hexagons cut into each other.
inline constexpr float kTooCloseDistance = 4.2f;

}  // namespace leveltool
