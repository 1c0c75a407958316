/*
 * Builds the named meshes from a few shapes: rings of corners joined into prisms and cones,
 * latitude-longitude spheres and flat polygons. The helpers append to a MeshData and work out an
 * outward normal for each face; the winding is left to MeshData, which orders the corners to suit
 * that normal. Entries ties each name to its builder, and the name list, the name test and the
 * building itself read that one table, so a new mesh needs one new entry there.
 */
#include "render/ProceduralMeshes.h"

#include <cmath>
#include <functional>
#include <stdexcept>

#include <glm/geometric.hpp>

namespace render {

using engine::Vec3;

namespace {

// `sides` corners on a circle of `radius` at height `y`, the first at `yawDegrees` (0 = +z, towards +x).
std::vector<Vec3> Ring(int sides, float radius, float y, float yawDegrees) {
    std::vector<Vec3> ring;
    ring.reserve(static_cast<std::size_t>(sides));
    for (int i = 0; i < sides; ++i) {
        // x takes the sine and z the cosine, so yaw 0 lies on +z and yaw 90 on +x. Six sides step
        // by 60 degrees; the first corner is not repeated at the end, so users of the ring wrap
        // round themselves.
        const float yaw =
            (yawDegrees + 360.0f * static_cast<float>(i) / static_cast<float>(sides)) * engine::kDegToRad;
        ring.emplace_back(radius * std::sin(yaw), y, radius * std::cos(yaw));
    }
    return ring;
}

// Flat-shaded side walls between two rings of equal size, each quad facing away from the axis.
void AddWalls(MeshData& mesh, const std::vector<Vec3>& bottom, const std::vector<Vec3>& top) {
    const std::size_t n = bottom.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The last wall joins the last corner back to corner 0.
        const std::size_t j = (i + 1) % n;
        const Vec3 midpoint = (bottom[i] + bottom[j] + top[i] + top[j]) * 0.25f;
        Vec3 normal = glm::cross(top[i] - bottom[i], bottom[j] - bottom[i]);
        // The midpoint without its height points from the axis out to the wall, so a normal
        // against it faces inwards and is turned. This holds for rings centred on the y axis.
        if (glm::dot(normal, Vec3(midpoint.x, 0.0f, midpoint.z)) < 0.0f) {
            normal = -normal;
        }
        normal = glm::normalize(normal);
        mesh.AddFlatPolygon({bottom[i], bottom[j], top[j], top[i]}, normal);
    }
}

// A closed prism (or frustum) about the y axis.
void AddPrism(MeshData& mesh, int sides, float bottomRadius, float topRadius, float y0, float y1,
              float yawDegrees) {
    const std::vector<Vec3> bottom = Ring(sides, bottomRadius, y0, yawDegrees);
    // Both rings start at the same yaw and have the same number of sides, so corner i of the top
    // stands over corner i of the bottom, as AddWalls needs.
    const std::vector<Vec3> top = Ring(sides, topRadius, y1, yawDegrees);
    AddWalls(mesh, bottom, top);
    mesh.AddFlatPolygon(top, Vec3(0.0f, 1.0f, 0.0f));
    mesh.AddFlatPolygon(bottom, Vec3(0.0f, -1.0f, 0.0f));
}

// A pointed cone: triangles from a ring to an apex on the axis (above or below it), each facet flat-shaded;
// `closeBase` caps the ring.
void AddCone(MeshData& mesh, int sides, float radius, float y0, float apexY, float yawDegrees,
             bool closeBase) {
    const std::vector<Vec3> ring = Ring(sides, radius, y0, yawDegrees);
    const Vec3 apex(0.0f, apexY, 0.0f);
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const Vec3& a = ring[i];
        const Vec3& b = ring[(i + 1) % ring.size()];
        Vec3 normal = glm::normalize(glm::cross(b - a, apex - a));
        // The cross product changes side depending on whether the apex lies above or below the
        // ring. Comparing it with the direction from the ring's centre to the middle of the edge
        // settles it for both.
        if (glm::dot(normal, (a + b) * 0.5f - Vec3(0.0f, y0, 0.0f)) < 0.0f) {
            normal = -normal;
        }
        mesh.AddTriangle({a, normal}, {b, normal}, {apex, normal});
    }
    if (closeBase) {
        // The cap faces away from the apex: down for a roof, up for a cone that points down.
        mesh.AddFlatPolygon(ring, Vec3(0.0f, apexY > y0 ? -1.0f : 1.0f, 0.0f));
    }
}

void AddSphere(MeshData& mesh, Vec3 centre, float radius, int slices, int stacks) {
    // Stack 0 is the pole on +y and stack `stacks` the pole on -y. Each vertex carries its own
    // radial normal, so the sphere shades smoothly, unlike the flat walls above.
    auto point = [&](int stack, int slice) {
        const float theta = engine::kPi * static_cast<float>(stack) / static_cast<float>(stacks);
        const float phi = 2.0f * engine::kPi * static_cast<float>(slice) / static_cast<float>(slices);
        const Vec3 n(std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi));
        return Vertex{centre + n * radius, n};
    };
    for (int stack = 0; stack < stacks; ++stack) {
        for (int slice = 0; slice < slices; ++slice) {
            const Vertex a = point(stack, slice);
            const Vertex b = point(stack, slice + 1);
            const Vertex c = point(stack + 1, slice + 1);
            const Vertex d = point(stack + 1, slice);
            // At the upper pole a and b are the same point, so triangle a b c would have no area;
            // at the lower pole the same goes for c and d in a c d.
            if (stack > 0) {
                mesh.AddTriangle(a, b, c);
            }
            if (stack + 1 < stacks) {
                mesh.AddTriangle(a, c, d);
            }
        }
    }
}

MeshData Hex() {
    MeshData mesh;
    AddPrism(mesh, 6, kHexCircumradius, kHexCircumradius, -kHexThickness, 0.0f, 0.0f);
    return mesh;
}

// The towers share a footprint and roof and differ in height, so the level reads at a glance.
MeshData Tower(float wallHeight) {
    MeshData mesh;
    // A foot up to 0.12, tapering walls from there to wallHeight, and a roof 0.45 high: a
    // wallHeight of 0.85 ends at 1.3. wallHeight has to be above 0.12, or the walls turn upside
    // down.
    AddPrism(mesh, 6, 0.55f, 0.55f, 0.0f, 0.12f, 0.0f);
    AddPrism(mesh, 6, 0.42f, 0.38f, 0.12f, wallHeight, 0.0f);
    // The roof's radius of 0.5 overhangs the walls' 0.38, so its underside can be seen and is
    // closed.
    AddCone(mesh, 6, 0.5f, wallHeight, wallHeight + 0.45f, 0.0f, true);
    return mesh;
}

MeshData Base() {
    MeshData mesh;
    AddPrism(mesh, 6, 0.62f, 0.55f, 0.0f, 0.15f, 0.0f);
    return mesh;
}

MeshData Unit() {
    MeshData mesh;
    // Eight sides step by 45 degrees; starting at half a step turns a flat side, not a corner, to
    // +z.
    AddPrism(mesh, 8, 0.18f, 0.12f, 0.0f, 0.42f, 22.5f);
    // The head spans 0.40 to 0.64 and so sinks 0.02 into the body, which ends at 0.42, leaving no
    // gap.
    AddSphere(mesh, Vec3(0.0f, 0.52f, 0.0f), 0.12f, 12, 8);
    return mesh;
}

MeshData Coin() {
    MeshData mesh;
    AddPrism(mesh, 20, 0.3f, 0.3f, 0.0f, 0.06f, 0.0f);
    return mesh;
}

MeshData Gem() {
    MeshData mesh;
    // Both cones use the same ring at y = 0.3, one with its apex at 0 and one at 0.5. The ring
    // lies inside the gem, so neither is capped.
    AddCone(mesh, 6, 0.26f, 0.3f, 0.0f, 0.0f, false);
    AddCone(mesh, 6, 0.26f, 0.3f, 0.5f, 0.0f, false);
    return mesh;
}

MeshData Marker() {
    MeshData mesh;
    // The cell's top face is at y = 0; an outline in the same plane would fight with it for depth.
    constexpr float kLift = 0.02f;
    const std::vector<Vec3> outer = HexCorners(kHexCircumradius, kLift);
    const std::vector<Vec3> inner = HexCorners(kHexCircumradius * 0.84f, kLift);
    for (std::size_t i = 0; i < 6; ++i) {
        const std::size_t j = (i + 1) % 6;
        // The outline goes in as six four-sided pieces, since a fan from one corner cannot leave
        // the middle open.
        mesh.AddFlatPolygon({outer[i], outer[j], inner[j], inner[i]}, Vec3(0.0f, 1.0f, 0.0f));
    }
    return mesh;
}

MeshData Cube() {
    MeshData mesh;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            Vec3 normal(0.0f);
            normal[axis] = sign;
            // u and v are half an edge along the other two axes, for axis 0 along y and z. The
            // corners run the same way round for both signs, and AddTriangle reverses the side
            // that needs it.
            Vec3 u(0.0f);
            Vec3 v(0.0f);
            u[(axis + 1) % 3] = 0.5f;
            v[(axis + 2) % 3] = 0.5f;
            const Vec3 c = normal * 0.5f;
            mesh.AddFlatPolygon({c - u - v, c + u - v, c + u + v, c - u + v}, normal);
        }
    }
    return mesh;
}

MeshData Sphere() {
    MeshData mesh;
    AddSphere(mesh, Vec3(0.0f), 0.5f, 24, 16);
    return mesh;
}

MeshData Quad() {
    MeshData mesh;
    // Listed this way the corners wind towards +z; the normal of -z makes AddTriangle swap them.
    mesh.AddFlatPolygon(
        {Vec3(-0.5f, -0.5f, 0.0f), Vec3(0.5f, -0.5f, 0.0f), Vec3(0.5f, 0.5f, 0.0f), Vec3(-0.5f, 0.5f, 0.0f)},
        Vec3(0.0f, 0.0f, -1.0f));
    return mesh;
}

struct Entry {
    const char* name;
    std::function<MeshData()> build;
};

const std::vector<Entry>& Entries() {
    // Made on the first call and kept, which also fixes the order in which ProceduralMeshNames
    // lists the names.
    static const std::vector<Entry> entries = {
        {"hex", Hex},
        {"tower_0", [] { return Tower(0.45f); }},
        {"tower_1", [] { return Tower(0.85f); }},
        {"tower_2", [] { return Tower(1.3f); }},
        {"base", Base},
        {"unit", Unit},
        {"coin", Coin},
        {"gem", Gem},
        {"marker", Marker},
        {"cube", Cube},
        {"sphere", Sphere},
        {"quad", Quad},
    };
    return entries;
}

}  // namespace

std::vector<Vec3> HexCorners(float radius, float y) {
    return Ring(6, radius, y, 0.0f);
}

const std::vector<std::string>& ProceduralMeshNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Entry& e : Entries()) {
            out.emplace_back(e.name);
        }
        return out;
    }();
    return names;
}

bool IsProceduralMesh(std::string_view name) {
    for (const Entry& e : Entries()) {
        if (name == e.name) {
            return true;
        }
    }
    return false;
}

MeshData BuildProceduralMesh(std::string_view name) {
    for (const Entry& e : Entries()) {
        if (name == e.name) {
            // The mesh is built anew on each call, so a caller that needs it often should keep the
            // result.
            return e.build();
        }
    }
    throw std::invalid_argument("no procedural mesh named '" + std::string(name) + "'");
}

}  // namespace render
