#pragma once
// Triangle meshes on the CPU: what the renderer uploads. A triangle's vertices are listed so that
// (b - a) x (c - a) points along its outward normal in engine coordinates.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace render {

struct Vertex {
    engine::Vec3 position{0.0f};
    engine::Vec3 normal{0.0f, 1.0f, 0.0f};
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    // Adds a triangle with one normal per corner; its corners are reordered when needed so that the winding
    // agrees with the normals.
    void AddTriangle(const Vertex& a, const Vertex& b, const Vertex& c);
    // A flat triangle or convex polygon (corners in order around it) with one face normal.
    void AddFlatPolygon(const std::vector<engine::Vec3>& corners, engine::Vec3 normal);
};

}  // namespace render
