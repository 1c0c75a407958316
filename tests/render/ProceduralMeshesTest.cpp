/*
 * Checks the geometry that BuildProceduralMesh returns, straight from its vertices and indices,
 * with no window or GL context. One test walks the whole list of known names and holds each mesh
 * to the same index, normal and winding rules; the others pick meshes by name and measure their
 * extents or the direction of their faces. Every test builds its own meshes, so nothing is shared
 * between them and their order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>

#include <glm/geometric.hpp>

#include "render/ProceduralMeshes.h"

namespace {

using engine::Vec3;
using render::MeshData;

// The middle of the bounding box, not the average of the vertices, so a side with more vertices
// does not pull it over. A mesh without vertices gives the origin, as the two starting values
// cancel out.
Vec3 Centre(const MeshData& mesh) {
    Vec3 lo(1e9f);
    Vec3 hi(-1e9f);
    for (const auto& v : mesh.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    return (lo + hi) * 0.5f;
}

TEST(ProceduralMeshes, EveryMeshIsWellFormedAndWoundAlongItsNormals) {
    for (const std::string& name : render::ProceduralMeshNames()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(render::IsProceduralMesh(name));
        const MeshData mesh = render::BuildProceduralMesh(name);
        ASSERT_FALSE(mesh.indices.empty());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        for (std::uint32_t i : mesh.indices) {
            // Has to stop the test on failure: the triangle loop below subscripts the vertices
            // with these indices.
            ASSERT_LT(i, mesh.vertices.size());
        }
        for (const auto& v : mesh.vertices) {
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        }
        for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
            const auto& a = mesh.vertices[mesh.indices[t]];
            const auto& b = mesh.vertices[mesh.indices[t + 1]];
            const auto& c = mesh.vertices[mesh.indices[t + 2]];
            const Vec3 facing = glm::cross(b.position - a.position, c.position - a.position);
            // The cross product is as long as twice the triangle's area, so a collapsed triangle
            // gives 0 and fails too. Summing the three normals allows for smooth shading, where a
            // single vertex normal may lean away from its face.
            ASSERT_GT(glm::dot(facing, a.normal + b.normal + c.normal), 0.0f) << "triangle " << t / 3;
        }
    }
}

TEST(ProceduralMeshes, ConvexMeshesFaceOutwards) {
    // For a convex solid every outward face looks away from its middle; a turned-round triangle would be
    // culled and leave a hole.
    for (const char* name : {"hex", "cube", "sphere", "coin", "base"}) {
        SCOPED_TRACE(name);
        const MeshData mesh = render::BuildProceduralMesh(name);
        const Vec3 centre = Centre(mesh);
        for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
            const Vec3 a = mesh.vertices[mesh.indices[t]].position;
            const Vec3 b = mesh.vertices[mesh.indices[t + 1]].position;
            const Vec3 c = mesh.vertices[mesh.indices[t + 2]].position;
            const Vec3 middle = (a + b + c) / 3.0f;
            // Leaves the stored normals out of it: a mesh with both its winding and its normals
            // turned inwards would pass the well-formedness test and fail here.
            ASSERT_GT(glm::dot(glm::cross(b - a, c - a), middle - centre), 0.0f) << "triangle " << t / 3;
        }
    }
}

TEST(ProceduralMeshes, TheHexIsPointyTopWithItsTopFaceAtZero) {
    const MeshData hex = render::BuildProceduralMesh("hex");
    float maxRadius = 0.0f;
    float top = -1e9f;
    float bottom = 1e9f;
    float maxX = 0.0f;
    float maxZ = 0.0f;
    for (const auto& v : hex.vertices) {
        maxRadius = std::max(maxRadius, std::hypot(v.position.x, v.position.z));
        top = std::max(top, v.position.y);
        bottom = std::min(bottom, v.position.y);
        maxX = std::max(maxX, v.position.x);
        maxZ = std::max(maxZ, v.position.z);
    }
    EXPECT_NEAR(maxRadius, render::kHexCircumradius, 1e-5f);
    EXPECT_NEAR(maxZ, render::kHexCircumradius, 1e-5f);                        // a corner on +z
    // For a circumradius of 1 the corners reach z = 1 and the flat sides x = 0.866; a hex turned
    // by 30 degrees would swap the two.
    EXPECT_NEAR(maxX, render::kHexCircumradius * std::sqrt(3.0f) / 2, 1e-5f);  // a flat side on +x
    EXPECT_FLOAT_EQ(top, 0.0f);
    EXPECT_FLOAT_EQ(bottom, -render::kHexThickness);
}

TEST(ProceduralMeshes, TowersGrowWithTheirLevel) {
    auto height = [](const char* name) {
        // Starting from 0 makes this the reach above y = 0, not the full extent: a part below the
        // ground adds nothing.
        float top = 0.0f;
        for (const auto& v : render::BuildProceduralMesh(name).vertices) {
            top = std::max(top, v.position.y);
        }
        return top;
    };
    EXPECT_LT(height("tower_0"), height("tower_1"));
    EXPECT_LT(height("tower_1"), height("tower_2"));
    EXPECT_LT(height("base"), height("tower_0"));
}

TEST(ProceduralMeshes, UnknownNamesAreRefused) {
    // Names are case-sensitive: "hex" is a mesh, "Hex" is not.
    EXPECT_FALSE(render::IsProceduralMesh("Hex"));
    EXPECT_THROW(render::BuildProceduralMesh("teapot"), std::invalid_argument);
}

}  // namespace
