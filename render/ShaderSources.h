#pragma once
// GLSL bodies of the renderer's programs. Each is written in the common subset of GLSL 3.30 core and GLSL ES
// 3.00 and has no #version line: ShaderProgram puts the prelude of the running context in front.
namespace render::shaders {

// Meshes: world position, normal, and the offset from the object's origin for the hex sweep.
extern const char* const kMeshVertex;
// The fragment shaders of ShaderKind Lit, Unlit and HexCell.
extern const char* const kLitFragment;
extern const char* const kUnlitFragment;
extern const char* const kHexCellFragment;

// Lines, particles, text and UI: pre-transformed coloured quads, optionally textured.
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;

}  // namespace render::shaders
