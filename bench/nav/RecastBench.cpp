// The Recast/Detour side of the navigation benchmark (native only, built when librecast-dev is found): the
// voxel bake of the same hexagons, a path on the baked mesh, and a DetourCrowd frame of the same crowd.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include "BenchScenario.h"

namespace {

using engine::Vec3;

// Detour meshes come from Detour's own allocator, so they must go back through dtFreeNavMesh
// rather than delete. Holding them in a unique_ptr also frees the mesh when Bake throws after
// allocating it.
struct NavMeshDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
using DetourMesh = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

// Triangles of the hexagons, wound so that their normals point up (Recast walks only on those).
struct TriangleSoup {
    // Three floats per point, while the triangle indexes count points, not floats; Bake divides
    // both sizes by 3 to get its counts.
    std::vector<float> vertices;
    std::vector<int> triangles;
};

// Points are copied in their original order, so the polygon ranges of the soup serve directly as
// vertex indexes.
TriangleSoup Triangulate(const engine::NavPolygonSoup& soup) {
    TriangleSoup out;
    for (const Vec3& p : soup.points) {
        out.vertices.insert(out.vertices.end(), {p.x, p.y, p.z});
    }
    for (std::uint32_t i = 0; i < soup.PolygonCount(); ++i) {
        const int first = static_cast<int>(soup.Begin(i));
        const int count = static_cast<int>(soup.ends[i]) - first;
        // Fans each polygon out from its first vertex, giving count - 2 triangles. A hexagon
        // starting at 6 yields (6,8,7), (6,9,8), (6,10,9) and (6,11,10). The last two indexes are
        // swapped to reverse the winding of the source polygon; in the other order the normals
        // would point down and nothing would be walkable.
        for (int k = 1; k + 1 < count; ++k) {
            out.triangles.insert(out.triangles.end(), {first, first + k + 1, first + k});
        }
    }
    return out;
}

// The usual solo-mesh pipeline (voxel size 0.3, agent radius 0.3), ending in a Detour mesh.
DetourMesh Bake(const TriangleSoup& soup, int* polygons = nullptr) {
    // False turns off Recast's logging and timers, which keeps them out of the measured bake.
    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = 0.3f;
    cfg.ch = 0.2f;
    cfg.walkableSlopeAngle = 45.0f;
    cfg.walkableHeight = 10;  // 2.0 units
    cfg.walkableClimb = 4;    // 0.8 units
    cfg.walkableRadius = 1;   // 0.3 units
    // Edge length and region areas are in cells of 0.3: 40 cells are 12 units, and the 64-cell
    // minimum region covers 5.76 square units.
    cfg.maxEdgeLen = 40;
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    const int nverts = static_cast<int>(soup.vertices.size() / 3);
    const int ntris = static_cast<int>(soup.triangles.size() / 3);
    rcCalcBounds(soup.vertices.data(), nverts, cfg.bmin, cfg.bmax);
    // If all points share one height, the computed bounds have no vertical extent. The padding
    // then gives a box 3 units tall, or 15 voxels of 0.2.
    cfg.bmin[1] -= 1.0f;
    cfg.bmax[1] += 2.0f;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcHeightfield* solid = rcAllocHeightfield();
    rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    // Area 0 means not walkable. The marking call below only raises triangles within the slope
    // limit, so steeper or downward-facing ones keep 0.
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, soup.vertices.data(), nverts, soup.triangles.data(),
                            ntris, areas.data());
    rcRasterizeTriangles(&ctx, soup.vertices.data(), nverts, soup.triangles.data(), areas.data(), ntris,
                         *solid, cfg.walkableClimb);
    // The filters have to run before the compact heightfield is built, because that step keeps
    // only the spans still marked walkable.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf);
    rcFreeHeightField(solid);
    // Pulls the walkable area in by one cell, so a path for the agent's centre stays about a
    // radius away from the board's edge.
    rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
    // The region step partitions the area by this distance field, so it cannot run first.
    rcBuildDistanceField(&ctx, *chf);
    rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    rcContourSet* cset = rcAllocContourSet();
    rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh);
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
    // Freed only now because the detail mesh step above still samples heights from the compact
    // field.
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    // Flags 0 would exclude every polygon from the default query filter.
    for (int i = 0; i < pmesh->npolys; ++i) {
        pmesh->flags[i] = 1;
    }

    // The params only point at the arrays of the two meshes, so both must live until
    // dtCreateNavMeshData has packed them into one block.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike the voxel counts in cfg, and must agree with them: 10
    // * 0.2 = 2.0 high and 4 * 0.2 = 0.8 of climb.
    params.walkableHeight = 2.0f;
    params.walkableRadius = 0.3f;
    params.walkableClimb = 0.8f;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    const bool created = dtCreateNavMeshData(&params, &data, &size);
    if (polygons != nullptr) {
        *polygons = pmesh->npolys;
    }
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
    // Checked after both meshes are freed, so the throw does not leak them.
    if (!created) {
        throw std::runtime_error("dtCreateNavMeshData failed");
    }
    DetourMesh mesh(dtAllocNavMesh());
    // With DT_TILE_FREE_DATA the mesh owns the data block once init succeeds; on failure it is
    // still ours to free.
    if (dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        throw std::runtime_error("dtNavMesh::init failed");
    }
    return mesh;
}

// Triangulation happens once, before timing. Each iteration covers the whole bake and also the
// release of the mesh at the end of the loop body.
void BM_RecastBake(benchmark::State& state) {
    const TriangleSoup soup = Triangulate(hexhold_test::HexSoup(
        hexhold_test::GeneratedBoard(static_cast<int>(state.range(0)), static_cast<float>(state.range(1)))));
    int polygons = 0;
    for (auto _ : state) {
        DetourMesh mesh = Bake(soup, &polygons);
        benchmark::DoNotOptimize(mesh.get());
    }
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_RecastBake)->Apply(hexhold_bench::BoardArgs)->Unit(benchmark::kMicrosecond);

// Owns the Detour query object but only refers to the mesh, which must outlive it.
struct Query {
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    dtQueryFilter filter;
    // 4096 is the size of the search node pool, which bounds how many nodes one path search can
    // use.
    explicit Query(const dtNavMesh* mesh) { query->init(mesh, 4096); }
    ~Query() { dtFreeNavMeshQuery(query); }
    dtPolyRef Nearest(Vec3 p, float* out) const {
        const float pos[3] = {p.x, p.y, p.z};
        // Half extents: the search box is 4 by 8 by 4 units around the point. The returned
        // reference stays 0 if no polygon lies in it.
        const float ext[3] = {2.0f, 4.0f, 2.0f};
        dtPolyRef ref = 0;
        query->findNearestPoly(pos, ext, &filter, &ref, out);
        return ref;
    }
};

void BM_DetourPath(benchmark::State& state) {
    const hexhold_test::HexBoardShape shape = hexhold_test::GeneratedBoard(2000);
    const DetourMesh mesh = Bake(Triangulate(hexhold_test::HexSoup(shape)));
    Query q(mesh.get());
    const Vec3 from = shape.Centre(1, 1);
    const Vec3 to = shape.Centre(shape.columns - 2, shape.rows - 2);
    std::vector<dtPolyRef> path(4096);
    std::vector<float> straight(3 * 256);
    int pathCount = 0;
    int straightCount = 0;
    for (auto _ : state) {
        float a[3];
        float b[3];
        const dtPolyRef ra = q.Nearest(from, a);
        const dtPolyRef rb = q.Nearest(to, b);
        // Finds the corridor of polygons first; findStraightPath then pulls it tight into corner
        // points. The output buffers cap the results at 4096 polygons and 256 corners.
        q.query->findPath(ra, rb, a, b, &q.filter, path.data(), &pathCount, static_cast<int>(path.size()));
        q.query->findStraightPath(a, b, path.data(), pathCount, straight.data(), nullptr, nullptr,
                                  &straightCount, 256);
        benchmark::DoNotOptimize(straight.data());
    }
    state.counters["corridor"] = pathCount;
    state.counters["corners"] = straightCount;
}
BENCHMARK(BM_DetourPath)->Unit(benchmark::kMicrosecond);

// DetourCrowd with the settings of Recast's demo (range 0): anticipated turns, visibility and topology
// optimisation, separation and the "high" obstacle avoidance. Range 1 drops the avoidance sampling, which is
// the closest match to what our agents do.
void BM_DetourCrowdStep(benchmark::State& state) {
    using namespace hexhold_bench;
    const int count = static_cast<int>(state.range(0));
    // The argument is named noAvoidance, so 0 means the sampling is on.
    const bool avoidance = state.range(1) == 0;
    const hexhold_test::HexBoardShape shape = CrowdBoard();
    const DetourMesh mesh = Bake(Triangulate(hexhold_test::HexSoup(shape)));
    Query q(mesh.get());
    dtCrowd* crowd = dtAllocCrowd();
    // The crowd has exactly count slots, so a replacement can only be added after an arrived agent
    // is removed.
    crowd->init(count, kRadius, mesh.get());
    dtObstacleAvoidanceParams high;
    // Starts from the settings in slot 0 and changes four of them; the result goes into slot 3,
    // which obstacleAvoidanceType selects below.
    std::memcpy(&high, crowd->getObstacleAvoidanceParams(0), sizeof(high));
    high.velBias = 0.5f;
    high.adaptiveDivs = 7;
    high.adaptiveRings = 3;
    high.adaptiveDepth = 3;
    crowd->setObstacleAvoidanceParams(3, &high);

    dtCrowdAgentParams params{};
    params.radius = kRadius;
    params.height = 2.0f;
    params.maxAcceleration = kAcceleration;
    params.maxSpeed = kSpeed;
    params.collisionQueryRange = kRadius * 12.0f;
    params.pathOptimizationRange = kRadius * 30.0f;
    params.separationWeight = 2.0f;
    params.updateFlags =
        DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    if (avoidance) {
        params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    }
    params.obstacleAvoidanceType = 3;

    const Vec3 start = shape.Centre(kStartColumn, kStartRow);
    const Vec3 target = shape.Centre(kTargetColumn, kTargetRow);
    float targetPos[3];
    // Snapped to the mesh once and shared by every agent; the reference stays valid because the
    // mesh does not change during the run.
    const dtPolyRef targetRef = q.Nearest(target, targetPos);
    int spawned = 0;
    auto send = [&] {
        float pos[3];
        // The spiral index wraps at count, so with 200 agents the 201st spawn reuses offset 0. The
        // offsets keep the initial agents from starting on one point.
        q.Nearest(start + SpiralOffset(spawned++ % count), pos);
        const int idx = crowd->addAgent(pos, &params);
        // addAgent returns -1 when no slot is free.
        if (idx >= 0) {
            crowd->requestMoveTarget(idx, targetRef, targetPos);
        }
    };
    for (int i = 0; i < count; ++i) {
        send();
    }
    std::size_t resolved = 0;
    auto resolve = [&] {
        int toSend = 0;
        // getAgentCount is the number of slots, not of live agents, hence the active check.
        for (int i = 0; i < crowd->getAgentCount(); ++i) {
            const dtCrowdAgent* ag = crowd->getAgent(i);
            if (!ag->active) {
                continue;
            }
            const Vec3 p(ag->npos[0], ag->npos[1], ag->npos[2]);
            if (glm::length(p - target) <= kArrival) {
                crowd->removeAgent(i);
                ++toSend;
                ++resolved;
            }
        }
        // Replacements are sent after the scan, so a new agent cannot fill a slot the loop has yet
        // to visit.
        for (int i = 0; i < toSend; ++i) {
            send();
        }
    };
    for (int i = 0; i < kWarmupSteps; ++i) {
        crowd->update(kStep, nullptr);
        resolve();
    }
    // Arrivals during the warm-up must not count towards resolvedPerStep.
    resolved = 0;
    for (auto _ : state) {
        crowd->update(kStep, nullptr);
        // Removing and adding agents stays outside the timing, leaving only the crowd update.
        state.PauseTiming();
        resolve();
        state.ResumeTiming();
    }
    // Counts the agents really in the crowd, so a failed addAgent shows up in the report.
    int active = 0;
    for (int i = 0; i < crowd->getAgentCount(); ++i) {
        active += crowd->getAgent(i)->active ? 1 : 0;
    }
    state.counters["agents"] = active;
    state.counters["resolvedPerStep"] =
        static_cast<double>(resolved) / static_cast<double>(state.iterations());
    // Released by hand while the mesh it refers to is still alive; the mesh and query go at the
    // end of the scope.
    dtFreeCrowd(crowd);
}
// The fixed iteration count makes each run time the same stretch of the stream, instead of a
// length the library picks from the speed.
BENCHMARK(BM_DetourCrowdStep)
    ->ArgNames({"agents", "noAvoidance"})
    ->Args({200, 0})
    ->Args({1000, 0})
    ->Args({200, 1})
    ->Args({1000, 1})
    // With the avoidance sampling 5,000 agents take over a minute a run; without it is the comparison.
    ->Args({5000, 1})
    ->Iterations(hexhold_bench::kMeasuredSteps)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
