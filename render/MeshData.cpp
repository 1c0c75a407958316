/*
 * Collects triangles into one vertex and index list, turning each so that its winding matches its
 * normals.
 */
#include "render/MeshData.h"

#include <glm/geometric.hpp>

namespace render {

void MeshData::AddTriangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    const engine::Vec3 facing = glm::cross(b.position - a.position, c.position - a.position);
    // The three normals are summed, so the corners decide together; a dot product of zero keeps
    // the order given.
    const bool flip = glm::dot(facing, a.normal + b.normal + c.normal) < 0.0f;
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(flip ? c : b);
    vertices.push_back(flip ? b : c);
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

void MeshData::AddFlatPolygon(const std::vector<engine::Vec3>& corners, engine::Vec3 normal) {
    // A fan from corner 0: four corners give (0, 1, 2) and (0, 2, 3), fewer than three give
    // nothing.
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
        AddTriangle({corners[0], normal}, {corners[i], normal}, {corners[i + 1], normal});
    }
}

}  // namespace render
