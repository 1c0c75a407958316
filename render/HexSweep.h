#pragma once
// The colour sweep of the board cell's look, content/shaders/hex_cell.frag, written again here for the CPU
// (tests, tools): change both together.
//
// "_Rotation_Degrees" + 30 is the yaw (degrees about +y, 0 along +z, growing towards +x) of the direction the
// change travels: from the cell it came from towards this one. Along that direction a point of the cell has
// the coordinate s = dot(offset, direction) / radius, -1 on the side the change enters, +1 on the far side.
// "_Treshold" moves the border: points with s below -threshold / 4 show "_SecondColor", so 4 (or more) shows
// "_FirstColor" everywhere, 0 splits the cell through its centre and -4 (or less) shows "_SecondColor"
// everywhere. The border is softened over kSweepSoftness either side.
#include "engine/core/Math.h"

namespace render {

inline constexpr float kSweepSoftness = 0.02f;
// Threshold and rotation when a material does not set them (the defaults written in the shader file): the
// unchanged cell, all "_FirstColor".
inline constexpr float kDefaultSweepThreshold = 4.0f;
inline constexpr float kDefaultSweepRotation = 0.0f;

// Unit (x, z) direction the change travels in.
engine::Vec2 SweepDirection(float rotationDegrees);

// How much of "_SecondColor" shows (0..1) at `offsetXZ` from the cell's centre, in world units, for a cell of
// circumradius `radius`.
float SweepSecondWeight(engine::Vec2 offsetXZ, float radius, float threshold, float rotationDegrees);

}  // namespace render
