#pragma once
// The meshes a MeshRenderer can name, built in code. Sizes are world units at scale 1; every model stands on
// y = 0 (its base there, growing up), except the cube, sphere and quad, which are centred on the origin.
//
//   "hex"      the board cell: a pointy-top hexagonal prism. Circumradius kHexCircumradius (1): corners at
//              yaw 0, 60, ..., 300 degrees (one corner on +z, flat sides facing +x and -x), so it is sqrt(3)
//              wide along x and 2 deep along z; cells touch at sqrt(3) between neighbouring centres. Its top
//              face is at y = 0 and it reaches down to -kHexThickness, so whatever stands at the cell's
//              origin stands on its surface.
//   "tower_0" "tower_1" "tower_2"   the three tower levels, growing taller, with a pointed roof.
//   "base"     the plain base: a low hexagonal platform.
//   "unit"     a small figure (body and head), 0.64 tall.
//   "coin"     a flat disc lying on y = 0, radius 0.3.
//   "gem"      a faceted gem, 0.5 tall.
//   "marker"   a flat hexagonal outline just above the cell surface, matching the hex corners.
//   "cube"     unit cube; "sphere" diameter 1; "quad" 1 x 1 in the x-y plane facing -z (towards a camera
//              looking along +z).
#include <string>
#include <string_view>
#include <vector>

#include "render/MeshData.h"

namespace render {

inline constexpr float kHexCircumradius = 1.0f;
inline constexpr float kHexThickness = 0.3f;

// Every mesh name, in a fixed order.
const std::vector<std::string>& ProceduralMeshNames();
bool IsProceduralMesh(std::string_view name);
// Throws std::invalid_argument for an unknown name.
MeshData BuildProceduralMesh(std::string_view name);

// The corners of the pointy-top hexagon of circumradius `radius` at height `y`, by yaw 0, 60, ..., 300.
std::vector<engine::Vec3> HexCorners(float radius, float y);

}  // namespace render
