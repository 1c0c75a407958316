#pragma once
// GLSL bodies of the renderer's programs. Each is written in the common subset of GLSL 3.30 core and GLSL ES
// 3.00 and has no #version line: ShaderProgram puts the prelude of the running context in front.
namespace render::shaders {

// Meshes: world position, normal, and the offset from the object's origin (for looks that vary over a
// surface).
extern const char* const kMeshVertex;
// Put in front of every mesh fragment body, the renderer's own and the looks content brings: the inputs
// vNormal and vOffset, the output fragColor, and Lighting(), the renderer's light on this fragment (ambient
// to 1).
extern const char* const kMeshFragmentPrelude;
// The renderer's own looks, "lit" and "unlit": the material's colour, lit or flat.
extern const char* const kLitFragment;
extern const char* const kUnlitFragment;

// Lines, particles, text, UI pictures and UI shapes: pre-transformed coloured quads, textured or shaded by
// the mode (uMode, see the fragment body).
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;

}  // namespace render::shaders
