#include "engine/nav/NavMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "engine/nav/NavMath.h"

namespace engine {

using nav::Cross2;
using nav::Flat;

const char* NavRejectionName(NavRejection reason) {
    switch (reason) {
        case NavRejection::kTooFewCorners:
            return "fewer than three distinct corners";
        case NavRejection::kDegenerate:
            return "no area seen from above";
        case NavRejection::kNotConvex:
            return "not convex";
        case NavRejection::kNotFinite:
            return "a corner is not a finite number";
    }
    return "?";
}

namespace {

constexpr std::uint32_t kUnset = 0xffffffffu;
static_assert(kUnset == kNoPolygon, "an empty lattice cell reads as no neighbour");

// The root of x's island in a union-find forest, halving the path on the way.
std::uint32_t IslandRoot(std::uint32_t* parent, std::uint32_t x) {
    while (parent[x] != x) {
        parent[x] = parent[parent[x]];
        x = parent[x];
    }
    return x;
}

}  // namespace

// Welds points closer than the tolerance. Points are bucketed in square cells at least kCellsPerTolerance
// tolerances wide, so a point's partners lie in its own cell or, when it is within a tolerance of a cell
// border, in the cells across that border. The buckets are a dense grid over the input's bounds when that
// stays small (neighbouring polygons then touch neighbouring memory), otherwise a hash table. Either way the
// buckets are only looked up, and a point joins the lowest-numbered welded vertex in reach, so the result
// does not depend on the layout.
class NavMeshBuilder::Welder {
  public:
    static constexpr float kCellsPerTolerance = 32.0f;

    // The buckets Reset picks for these points: their size, and for the dense grid its extent in cells.
    struct Plan {
        float cell;
        bool dense;
        std::int32_t width;
        std::int32_t height;
    };
    static Plan PlanFor(float tolerance, std::size_t expected, Vec2 lo, Vec2 hi) {
        float cell = kCellsPerTolerance * tolerance;
        const double maxCells = 4.0 * static_cast<double>(expected) + 1024.0;
        const Vec2 extent = hi - lo;
        auto cellsFor = [&](float c) {
            return (std::floor(static_cast<double>(extent.x) / c) + 3.0) *
                   (std::floor(static_cast<double>(extent.y) / c) + 3.0);
        };
        // A coarser grid is fine up to a few dozen points per cell; beyond that the hash is better.
        while (cellsFor(cell) > maxCells && cell < 16.0f * kCellsPerTolerance * tolerance) {
            cell *= 2.0f;
        }
        Plan plan{cell, std::isfinite(extent.x) && std::isfinite(extent.y) && cellsFor(cell) <= maxCells, 0,
                  0};
        if (plan.dense) {
            const float inv = 1.0f / cell;
            plan.width = static_cast<std::int32_t>(std::floor(extent.x * inv)) + 3;
            plan.height = static_cast<std::int32_t>(std::floor(extent.y * inv)) + 3;
        }
        return plan;
    }

    void Reset(float tolerance, std::size_t expected, Vec2 lo, Vec2 hi) {
        tol2_ = tolerance * tolerance;
        const Plan plan = PlanFor(tolerance, expected, lo, hi);
        const float cell = plan.cell;
        dense_ = plan.dense;
        inv_ = 1.0f / cell;
        near_ = tolerance / cell + 1e-3f;
        count_ = 0;
        if (dense_) {
            // One empty cell of margin on every side, so neighbour lookups never leave the grid.
            origin_ = lo - Vec2(cell);
            width_ = plan.width;
            height_ = plan.height;
            heads_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), kUnset);
            return;
        }
        origin_ = Vec2(0.0f);
        std::size_t cap = 16;
        while (cap < expected) {
            cap <<= 1;
        }
        slots_.assign(cap, Slot{0, kUnset});
        mask_ = cap - 1;
    }

    // Welds points[0, count) in order into ids[0, count); a point that is not finite gets kUnset.
    // `allFinite` says that every point is finite, which spares the test per point.
    void WeldAll(const Vec3* points, std::size_t count, std::uint32_t* ids, bool allFinite) {
        // Room for every point (left uninitialised: each node is written before it is read), so the nodes
        // never move while welding.
        if (capacity_ < count) {
            capacity_ = std::max(count, 2 * capacity_);
            nodes_.reset(new Node[capacity_]);
        }
        if (dense_) {
            count_ = allFinite ? WeldAllIn<true, true>(points, count, ids)
                               : WeldAllIn<true, false>(points, count, ids);
        } else {
            count_ = WeldAllIn<false, false>(points, count, ids);
        }
    }

    Vec3 Position(std::uint32_t id) const { return nodes_[id].position; }
    std::size_t Count() const { return count_; }

  private:
    struct Slot {
        std::uint64_t key;
        std::uint32_t head;  // kUnset: empty
    };
    // A welded vertex and the next one in its bucket, side by side for the lookups.
    struct Node {
        Vec3 position;
        std::uint32_t next;
    };

    // One loop per kind of bucket, the lookups inlined: most points need only their own cell. Returns how
    // many welded vertices there are.
    template <bool kDense, bool kAllFinite>
    std::size_t WeldAllIn(const Vec3* points, std::size_t count, std::uint32_t* ids) {
        const Vec2 origin = origin_;
        const float inv = inv_;
        const float nearLow = near_;
        const float nearHigh = 1.0f - near_;
        const float tol2 = tol2_;
        Node* nodes = nodes_.get();
        std::uint32_t* heads = heads_.data();
        const std::int32_t width = width_;
        const std::int32_t height = height_;
        std::uint32_t welded = 0;
        // The lowest of `best` and the welded vertices of a bucket within the tolerance of p.
        auto probe = [nodes, tol2](std::uint32_t head, Vec3 p, std::uint32_t best) {
            for (std::uint32_t w = head; w != kUnset; w = nodes[w].next) {
                const Vec3 d = nodes[w].position - p;
                if (d.x * d.x + d.y * d.y + d.z * d.z <= tol2 && w < best) {
                    best = w;
                }
            }
            return best;
        };
        // The bucket of cell (cx, cz) (in the hash, the empty slot where it would go when it has none yet),
        // and the head of its list.
        auto bucket = [&](std::int32_t cx, std::int32_t cz) -> std::size_t {
            if (kDense) {
                const std::int32_t x = std::clamp(cx, 0, width - 1);
                const std::int32_t z = std::clamp(cz, 0, height - 1);
                return static_cast<std::size_t>(z) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x);
            }
            return HashSlot(cx, cz);
        };
        auto headAt = [&](std::size_t b) { return kDense ? heads[b] : slots_[b].head; };
        for (std::size_t i = 0; i < count; ++i) {
            const Vec3 p = points[i];
            if (!kAllFinite && !nav::IsFinite(p)) {
                ids[i] = kUnset;
                continue;
            }
            // In the dense grid every finite point lies within the bounds, at least a cell from the origin:
            // the clamp changes nothing, and the coordinates are positive, where truncating is flooring.
            float fx = (p.x - origin.x) * inv;
            float fz = (p.z - origin.y) * inv;
            if (!kDense) {
                fx = std::clamp(fx, -1.0e9f, 1.0e9f);
                fz = std::clamp(fz, -1.0e9f, 1.0e9f);
            }
            const std::int32_t cx = kDense ? static_cast<std::int32_t>(fx) : Floor(fx);
            const std::int32_t cz = kDense ? static_cast<std::int32_t>(fz) : Floor(fz);
            const float rx = fx - static_cast<float>(cx);
            const float rz = fz - static_cast<float>(cz);
            const bool useX = rx < nearLow || rx > nearHigh;
            const bool useZ = rz < nearLow || rz > nearHigh;
            const std::size_t home = bucket(cx, cz);
            const std::uint32_t homeHead = headAt(home);
            std::uint32_t best = probe(homeHead, p, kUnset);
            if (useX || useZ) {
                const std::int32_t dx = rx < 0.5f ? -1 : 1;
                const std::int32_t dz = rz < 0.5f ? -1 : 1;
                if (useX) {
                    best = probe(headAt(bucket(cx + dx, cz)), p, best);
                }
                if (useZ) {
                    best = probe(headAt(bucket(cx, cz + dz)), p, best);
                }
                if (useX && useZ) {
                    best = probe(headAt(bucket(cx + dx, cz + dz)), p, best);
                }
            }
            if (best == kUnset) {
                // Lookups never move a bucket (the hash only changes on insertion), so `home` is still valid.
                best = welded++;
                nodes[best] = Node{p, homeHead};
                if (kDense) {
                    heads[home] = best;
                } else {
                    slots_[home] = Slot{KeyOf(cx, cz), best};
                }
            }
            ids[i] = best;
        }
        return welded;
    }

    static std::int32_t Floor(float f) {
        const auto i = static_cast<std::int32_t>(f);
        return static_cast<float>(i) > f ? i - 1 : i;
    }
    static std::uint64_t KeyOf(std::int32_t cx, std::int32_t cz) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cx)) << 32) |
               static_cast<std::uint32_t>(cz);
    }

    // The slot of cell (cx, cz) in the hash, or the empty slot where it would go when it has none yet.
    std::size_t HashSlot(std::int32_t cx, std::int32_t cz) const {
        const std::uint64_t key = KeyOf(cx, cz);
        const std::uint64_t h = key * 0x9E3779B97F4A7C15ull;
        std::size_t slot = static_cast<std::size_t>(h >> 32) & mask_;
        while (slots_[slot].head != kUnset && slots_[slot].key != key) {
            slot = (slot + 1) & mask_;
        }
        return slot;
    }

    float tol2_ = 0.0f;
    float inv_ = 1.0f;
    float near_ = 0.0f;
    bool dense_ = false;
    Vec2 origin_{0.0f};
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::vector<std::uint32_t> heads_;
    std::size_t mask_ = 0;
    std::vector<Slot> slots_;
    std::unique_ptr<Node[]> nodes_;
    std::size_t capacity_ = 0;
    std::size_t count_ = 0;
};

NavMeshBuilder::NavMeshBuilder() : welder_(std::make_unique<Welder>()) {}
NavMeshBuilder::~NavMeshBuilder() = default;

NavBuildReport NavMeshBuilder::BuildOnce(const NavPolygonSoup& soup, const NavBuildSettings& settings,
                                         NavMesh& mesh) {
    NavMeshBuilder builder;
    return builder.Build(soup, settings, mesh);
}

namespace {

// FNV-1a over the bytes of trivially copyable values.
struct Fnv {
    std::uint64_t h = 0xcbf29ce484222325ull;
    void Bytes(const void* data, std::size_t size) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            h = (h ^ b[i]) * 0x100000001b3ull;
        }
    }
    template <class T>
    void Value(const T& v) {
        Bytes(&v, sizeof v);
    }
    template <class T>
    void Array(const std::vector<T>& v) {
        Value(v.size());
        Bytes(v.data(), v.size() * sizeof(T));
    }
};

}  // namespace

std::uint64_t NavMeshBuilder::Fingerprint(const NavMesh& mesh) {
    Fnv f;
    f.Array(mesh.vertices_);
    f.Array(mesh.boundaryVertex_);
    f.Value(mesh.polygons_.size());
    for (const NavMesh::Polygon& p : mesh.polygons_) {
        // Field by field: the struct's padding is not part of the surface.
        f.Value(p.firstCorner);
        f.Value(p.cornerCount);
        f.Value(p.island);
        f.Value(p.source);
        f.Value(p.slopeX);
        f.Value(p.slopeZ);
        f.Value(p.offset);
        f.Value(p.boundsMin);
        f.Value(p.boundsMax);
        f.Value(p.centre);
    }
    f.Array(mesh.cornerVertices_);
    f.Array(mesh.neighbours_);
    f.Array(mesh.edgeLines_);
    f.Value(mesh.islandCount_);
    f.Value(mesh.gridOrigin_);
    f.Value(mesh.cellSize_);
    f.Value(mesh.gridWidth_);
    f.Value(mesh.gridHeight_);
    f.Array(mesh.cellStart_);
    f.Array(mesh.cellPolygons_);
    return f.h;
}

NavBuildReport NavMeshBuilder::Build(const NavPolygonSoup& soup, const NavBuildSettings& settings,
                                     NavMesh& mesh) {
    NavBuildReport report;
    report.inputPolygons = soup.PolygonCount();
    mesh.Clear();

    const float tol = std::max(settings.weldTolerance, 1e-6f);
    Vec2 lo;
    Vec2 hi;
    double totalArea = 0.0;
    report.onLattice = settings.latticeShortcut && BuildOnLattice(soup, tol, report, mesh, totalArea, lo, hi);
    if (!report.onLattice) {
        mesh.Clear();
        const bool allFinite = FiniteBounds(soup.points, lo, hi);
        welder_->Reset(tol, soup.points.size(), lo, hi);
        rawToWelded_.resize(soup.points.size());
        welder_->WeldAll(soup.points.data(), soup.points.size(), rawToWelded_.data(), allFinite);
        totalArea = AddPolygons(soup, report, mesh, lo, hi);
        Link(mesh, report);
    }
    if (!mesh.polygons_.empty()) {
        BuildGrid(settings, totalArea, lo, hi, mesh);
    }
    report.polygons = static_cast<std::uint32_t>(mesh.polygons_.size());
    report.vertices = static_cast<std::uint32_t>(mesh.vertices_.size());
    return report;
}

bool NavMeshBuilder::FiniteBounds(const std::vector<Vec3>& points, Vec2& lo, Vec2& hi) {
    // x - x is 0 for a finite x and NaN otherwise, so one sum tells whether every point is finite and the
    // bounds can be taken without a test per point.
    float lx = std::numeric_limits<float>::max();
    float lz = lx;
    float hx = -lx;
    float hz = -lx;
    float sum = 0.0f;
    for (const Vec3& p : points) {
        sum += (p.x - p.x) + (p.y - p.y) + (p.z - p.z);
        lx = std::min(lx, p.x);
        lz = std::min(lz, p.z);
        hx = std::max(hx, p.x);
        hz = std::max(hz, p.z);
    }
    const bool nonFinite = sum != 0.0f;
    if (nonFinite) {
        lx = lz = std::numeric_limits<float>::max();
        hx = hz = -lx;
        for (const Vec3& p : points) {
            if (nav::IsFinite(p)) {
                lx = std::min(lx, p.x);
                lz = std::min(lz, p.z);
                hx = std::max(hx, p.x);
                hz = std::max(hz, p.z);
            }
        }
    }
    lo = Vec2(lx, lz);
    hi = Vec2(hx, hz);
    if (!(lo.x <= hi.x)) {
        lo = hi = Vec2(0.0f);
    }
    return !nonFinite;
}

// Checks the polygon of the welded ids ring[0, count) and, when it can be used, appends it to `out`;
// otherwise returns false with the reason. With kN > 0 the count is kN and the loops have a fixed length.
// Without kChecked the polygon is known to be convex and counter-clockwise with an area (the lattice build
// proved it), and only what the mesh keeps is worked out, by the same arithmetic.
template <std::size_t kN, bool kChecked, class Position>
bool NavMeshBuilder::AddRing(std::uint32_t source, std::uint32_t* ring, std::size_t count, Vec3* pts,
                             [[maybe_unused]] Position position, RingOutput& out, NavRejection& reason) {
    const std::size_t n = kN != 0 ? kN : count;
    // Without a way to look positions up, pts holds them already.
    if constexpr (!std::is_same_v<Position, std::nullptr_t>) {
        for (std::size_t k = 0; k < n; ++k) {
            pts[k] = position(ring[k]);
        }
    }
    // Orientation and area seen from above.
    double area2 = 0.0;
    float extent = 0.0f;
    bool flat = true;
    for (std::size_t k = 0, prev = n - 1; k < n; prev = k++) {
        const Vec3 a = pts[prev];
        const Vec3 b = pts[k];
        area2 += static_cast<double>(a.x) * b.z - static_cast<double>(b.x) * a.z;
        if (kChecked) {
            extent = std::max(extent, std::max(std::fabs(b.x - a.x), std::fabs(b.z - a.z)));
        }
        flat = flat && a.y == b.y;
    }
    if (kChecked && (!(std::fabs(area2) > 1e-6 * static_cast<double>(extent) * extent) || !(extent > 0.0f))) {
        reason = NavRejection::kDegenerate;
        return false;
    }
    if (kChecked && area2 < 0.0) {
        out.reversed = true;
        std::reverse(ring, ring + n);
        std::reverse(pts, pts + n);
        area2 = -area2;
    }
    // One pass over the corners: every turn to the left (or straight on, within a small angle), and the
    // bounds, centre, edge lines and corners written out in case the polygon is kept.
    bool convex = true;
    Vec2 pmin = Flat(pts[0]);
    Vec2 pmax = pmin;
    Vec3 sum(0.0f);
    for (std::size_t k = 0, prev = n - 1; k < n; prev = k++) {
        const std::size_t next = k + 1 == n ? 0 : k + 1;
        const Vec3 a = pts[k];
        const Vec3 b = pts[next];
        const Vec2 at = Flat(a);
        const Vec2 after = Flat(b);
        if (kChecked) {
            const Vec2 before = Flat(pts[prev]);
            const float turn = Cross2(before, at, after);
            if (turn < 0.0f &&
                turn * turn > 1e-8f * nav::LengthSq2(at - before) * nav::LengthSq2(after - at)) {
                convex = false;
            }
        }
        sum += a;
        pmin = glm::min(pmin, at);
        pmax = glm::max(pmax, at);
        const Vec2 d = after - at;
        const float len2 = nav::LengthSq2(d);
        const float inv = len2 > 0.0f ? 1.0f / std::sqrt(len2) : 0.0f;
        const Vec2 normal(-d.y * inv, d.x * inv);
        out.line[k] = Vec3(normal.x, normal.y, normal.x * a.x + normal.y * a.z);
        out.corner[k] = ring[k];
    }
    if (kChecked && !convex) {
        reason = NavRejection::kNotConvex;
        return false;
    }
    NavMesh::Polygon poly;
    poly.firstCorner = static_cast<std::uint32_t>(out.corner - out.firstCorner);
    poly.cornerCount = static_cast<std::uint32_t>(n);
    poly.source = source;
    poly.island = kUnset;
    const Vec3 p0 = pts[0];
    if (flat) {
        poly.offset = p0.y;
    } else {
        // Plane through the first corner with Newell's normal: n·(p - p0) = 0 solved for y
        // (ny = -area2, never 0 here).
        double nx = 0.0;
        double nz = 0.0;
        for (std::size_t k = 0, prev = n - 1; k < n; prev = k++) {
            const Vec3 a = pts[prev];
            const Vec3 b = pts[k];
            nx += (static_cast<double>(a.y) - b.y) * (static_cast<double>(a.z) + b.z);
            nz += (static_cast<double>(a.x) - b.x) * (static_cast<double>(a.y) + b.y);
        }
        poly.slopeX = static_cast<float>(nx / area2);
        poly.slopeZ = static_cast<float>(nz / area2);
        poly.offset = p0.y - poly.slopeX * p0.x - poly.slopeZ * p0.z;
    }
    out.line += n;
    out.corner += n;
    poly.boundsMin = pmin;
    poly.boundsMax = pmax;
    poly.centre = sum / static_cast<float>(n);
    out.area += area2 * 0.5;
    if (out.polygons->empty()) {
        out.lo = pmin;
        out.hi = pmax;
    } else {
        out.lo = glm::min(out.lo, pmin);
        out.hi = glm::max(out.hi, pmax);
    }
    out.polygons->push_back(poly);
    return true;
}

// Accepted polygons, with their corners as welded ids (renumbered by first use in Link), planes, bounds,
// centres and edge lines, all from the corner positions while they are at hand. Returns their total area;
// `lo` and `hi` become the bounds of the accepted polygons.
double NavMeshBuilder::AddPolygons(const NavPolygonSoup& soup, NavBuildReport& report, NavMesh& mesh,
                                   Vec2& lo, Vec2& hi) {
    const std::uint32_t* raw = rawToWelded_.data();
    std::vector<std::uint32_t>& corners = mesh.cornerVertices_;
    std::vector<NavMesh::Polygon>& polys = mesh.polygons_;
    std::vector<Vec3>& lines = mesh.edgeLines_;
    // Written through pointers into storage sized for every input corner, cut to size at the end.
    corners.resize(soup.points.size());
    lines.resize(soup.points.size());
    polys.reserve(soup.PolygonCount());
    RingOutput out{corners.data(), corners.data(), lines.data(), &polys, 0.0, lo, hi, false};
    for (std::uint32_t i = 0; i < soup.PolygonCount(); ++i) {
        const std::uint32_t begin = soup.Begin(i);
        const std::uint32_t end = soup.ends[i];
        if (ring_.size() < end - begin) {
            ring_.resize(end - begin);
            points_.resize(end - begin);
        }
        std::uint32_t* ring = ring_.data();
        Vec3* pts = points_.data();
        std::size_t n = 0;
        bool finite = true;
        for (std::uint32_t k = begin; k < end; ++k) {
            const std::uint32_t w = raw[k];
            if (w == kUnset) {
                finite = false;
                break;
            }
            if (n == 0 || ring[n - 1] != w) {
                ring[n++] = w;
            }
        }
        if (!finite) {
            report.rejected.emplace_back(i, NavRejection::kNotFinite);
            continue;
        }
        while (n > 1 && ring[0] == ring[n - 1]) {
            --n;
        }
        if (n < 3) {
            report.rejected.emplace_back(i, NavRejection::kTooFewCorners);
            continue;
        }
        NavRejection reason = NavRejection::kDegenerate;
        // Hexagons (the board's cells) get loops of a fixed length, which the compiler unrolls.
        const auto position = [&welder = *welder_](std::uint32_t id) { return welder.Position(id); };
        const bool kept = n == 6 ? AddRing<6, true>(i, ring, n, pts, position, out, reason)
                                 : AddRing<0, true>(i, ring, n, pts, position, out, reason);
        if (!kept) {
            report.rejected.emplace_back(i, reason);
        }
    }
    corners.resize(static_cast<std::size_t>(out.corner - out.firstCorner));
    lines.resize(corners.size());
    lo = out.lo;
    hi = out.hi;
    const double totalArea = out.area;
    const bool reversed = out.reversed;
    // Welded ids are handed out in input order, so when every polygon was kept as it came (and every point
    // belongs to one) the first use of each id is the point that made it: the ids are already numbered by
    // first use.
    firstUseOrder_ = report.rejected.empty() && !reversed &&
                     (soup.ends.empty() ? soup.points.empty() : soup.ends.back() == soup.points.size());
    return totalArea;
}

// Renumbers the used vertices in order of first use, joins the polygons across their shared edges, marks the
// vertices on walls and numbers the islands.
void NavMeshBuilder::Link(NavMesh& mesh, NavBuildReport& report) {
    const Welder& welder = *welder_;
    std::vector<NavMesh::Polygon>& polys = mesh.polygons_;
    std::vector<std::uint32_t>& cornerVertices = mesh.cornerVertices_;
    const std::size_t halfEdges = cornerVertices.size();
    std::uint32_t* cv = cornerVertices.data();

    // Renumber, counting the half-edges leaving each vertex.
    std::vector<Vec3>& vertices = mesh.vertices_;
    vertices.resize(welder.Count());
    outStart_.resize(welder.Count() + 1);
    std::uint32_t* outStart = outStart_.data();
    std::uint32_t vertexCount = 0;
    outStart[0] = 0;
    if (firstUseOrder_) {
        vertexCount = static_cast<std::uint32_t>(welder.Count());
        for (std::uint32_t v = 0; v < vertexCount; ++v) {
            vertices[v] = welder.Position(v);
        }
        std::fill(outStart, outStart + vertexCount + 1, 0u);
        for (std::size_t h = 0; h < halfEdges; ++h) {
            ++outStart[cv[h] + 1];
        }
    } else {
        std::vector<std::uint32_t>& remap = remap_;
        remap.assign(welder.Count(), kUnset);
        for (std::size_t h = 0; h < halfEdges; ++h) {
            std::uint32_t& slot = remap[cv[h]];
            if (slot == kUnset) {
                vertices[vertexCount] = welder.Position(cv[h]);
                slot = vertexCount++;
                outStart[slot + 1] = 0;
            }
            cv[h] = slot;
            ++outStart[slot + 1];
        }
    }
    vertices.resize(vertexCount);
    for (std::uint32_t v = 0; v < vertexCount; ++v) {
        outStart[v + 1] += outStart[v];
    }
    // Owner and end vertex of each half-edge, and the half-edges grouped by start vertex in index order.
    owner_.resize(halfEdges);
    endVertex_.resize(halfEdges);
    outEdges_.resize(halfEdges);
    fill_.assign(outStart, outStart + vertexCount);
    std::uint32_t* owner = owner_.data();
    std::uint32_t* endVertex = endVertex_.data();
    std::uint32_t* outEdges = outEdges_.data();
    std::uint32_t* fill = fill_.data();
    for (std::uint32_t p = 0; p < polys.size(); ++p) {
        const std::uint32_t first = polys[p].firstCorner;
        const std::uint32_t last = first + polys[p].cornerCount - 1;
        for (std::uint32_t h = first; h <= last; ++h) {
            owner[h] = p;
            endVertex[h] = cv[h == last ? first : h + 1];
            outEdges[fill[cv[h]]++] = h;
        }
    }
    // Each half-edge a→b is joined to the first unmatched half-edge b→a of another polygon.
    mesh.neighbours_.assign(halfEdges, kNoPolygon);
    std::uint32_t* neighbours = mesh.neighbours_.data();
    twin_.assign(halfEdges, kUnset);
    std::uint32_t* twin = twin_.data();
    mesh.boundaryVertex_.assign(vertexCount, 0);
    std::uint8_t* boundary = mesh.boundaryVertex_.data();
    parent_.resize(polys.size());
    std::uint32_t* parent = parent_.data();
    for (std::uint32_t p = 0; p < polys.size(); ++p) {
        parent[p] = p;
    }
    const auto find = [parent](std::uint32_t x) { return IslandRoot(parent, x); };
    std::uint32_t portals = 0;
    for (std::uint32_t h = 0; h < halfEdges; ++h) {
        if (twin[h] != kUnset) {
            continue;
        }
        const std::uint32_t a = cv[h];
        const std::uint32_t b = endVertex[h];
        const std::uint32_t self = owner[h];
        std::uint32_t match = kUnset;
        for (std::uint32_t k = outStart[b], stop = outStart[b + 1]; k < stop; ++k) {
            const std::uint32_t g = outEdges[k];
            if (endVertex[g] == a && twin[g] == kUnset && owner[g] != self) {
                match = g;
                break;
            }
        }
        if (match == kUnset) {
            boundary[a] = 1;
            boundary[b] = 1;
            continue;
        }
        twin[h] = match;
        twin[match] = h;
        neighbours[h] = owner[match];
        neighbours[match] = self;
        ++portals;
        // The lower root wins, so a part's root is always its lowest polygon.
        const std::uint32_t ra = find(self);
        const std::uint32_t rb = find(owner[match]);
        if (ra < rb) {
            parent[rb] = ra;
        } else {
            parent[ra] = rb;
        }
    }
    report.portals += portals;

    // Islands: the parts joined while matching (union-find with path halving), numbered in order of their
    // lowest polygon.
    std::uint32_t islands = 0;
    for (std::uint32_t p = 0; p < polys.size(); ++p) {
        std::uint32_t root = p;
        while (parent[root] != root) {
            parent[root] = parent[parent[root]];
            root = parent[root];
        }
        if (root == p) {
            polys[p].island = islands++;
        } else {
            polys[p].island = polys[root].island;
        }
    }
    mesh.islandCount_ = islands;
}

// Whether the general build's welder would find every welded vertex within the tolerance of each point, so
// that it welds exactly the points the lattice says: its bucket coordinates must stay small enough for float
// to place points to well within its margin of a bucket's border (a thousandth of a bucket). `lo` and `hi`
// bound the points to within the tolerance. Buckets are at least Welder::kCellsPerTolerance tolerances wide,
// so points within 32,000 tolerances of the origin always qualify; otherwise the welder's own plan decides.
bool NavMeshBuilder::WelderIsExact(const NavPolygonSoup& soup, float tolerance, Vec2 lo, Vec2 hi) {
    const double reach = 32000.0 * tolerance - tolerance;
    if (std::fabs(lo.x) <= reach && std::fabs(lo.y) <= reach && std::fabs(hi.x) <= reach &&
        std::fabs(hi.y) <= reach) {
        return true;
    }
    Vec2 pointsLo;
    Vec2 pointsHi;
    FiniteBounds(soup.points, pointsLo, pointsHi);
    const Welder::Plan plan = Welder::PlanFor(tolerance, soup.points.size(), pointsLo, pointsHi);
    return plan.dense && plan.width <= 2048 && plan.height <= 2048;
}

// A board's cells are regular hexagons of one size and turn whose centres sit on a lattice, so which corners
// weld and which edges join follows from where each cell sits on it, without looking corners up. The
// shortcut must give exactly what the general build gives, so it only takes input it can prove that for:
//  - six points per polygon, and a cell shape, taken from the first polygon, that is regular to a
//    thousandth and counter-clockwise, with a tolerance of at most a quarter of an edge;
//  - the first point at each lattice corner within a sixteenth of an edge of where the lattice puts it, and
//    every later point at that corner within the tolerance of the first, by the welder's own test (so the
//    welder would join these). Points at different lattice corners are then more than half an edge apart,
//    never within the tolerance, so it would join nothing else; and the cells it sees, made of the first
//    points, are convex and counter-clockwise. Points that are not finite fail these tests;
//  - at most one polygon per lattice cell, so each shared edge has exactly two sides;
//  - points where the welder's lookups are exact (WelderIsExact).
// Anything else returns false and takes the general build.
bool NavMeshBuilder::BuildOnLattice(const NavPolygonSoup& soup, float tolerance, NavBuildReport& report,
                                    NavMesh& mesh, double& totalArea, Vec2& lo, Vec2& hi) {
    const std::uint32_t count = soup.PolygonCount();
    const std::size_t pointCount = soup.points.size();
    if (count == 0 || pointCount != 6u * static_cast<std::size_t>(count)) {
        return false;
    }
    const Vec3* points = soup.points.data();
    const std::uint32_t* ends = soup.ends.data();

    // The cell shape: u and v are the first two corners seen from the centre, and the corners of every cell
    // are its centre plus u, v, v - u, -u, -v, u - v. Cell (i, j) is centred at c0 + i (u + v) + j (2v - u).
    const double cx = 0.5 * (static_cast<double>(points[0].x) + points[3].x);
    const double cz = 0.5 * (static_cast<double>(points[0].z) + points[3].z);
    const double ux = points[0].x - cx;
    const double uz = points[0].z - cz;
    const double vx = points[1].x - cx;
    const double vz = points[1].z - cz;
    const double edge2 = ux * ux + uz * uz;
    if (!(edge2 > 0.0) || !(std::fabs(vx * vx + vz * vz - edge2) <= 1e-3 * edge2) ||
        !(std::fabs(ux * vx + uz * vz - 0.5 * edge2) <= 1e-3 * edge2) || !(ux * vz - uz * vx > 0.0) ||
        !(16.0 * static_cast<double>(tolerance) * tolerance <= edge2)) {
        return false;
    }
    const double limit2 = edge2 / 256.0;
    const double ax = ux + vx;
    const double az = uz + vz;
    const double bx = 2.0 * vx - ux;
    const double bz = 2.0 * vz - uz;
    const double invDet = 1.0 / (ax * bz - az * bx);
    const double cornerX[6] = {ux, vx, vx - ux, -ux, -vx, ux - vx};
    const double cornerZ[6] = {uz, vz, vz - uz, -uz, -vz, uz - vz};

    // Every polygon's cell, from its first corner, and the extent of the cells.
    latticeCellOf_.resize(2 * static_cast<std::size_t>(count));
    std::uint32_t* cellOf = latticeCellOf_.data();
    std::int32_t minI = 0;
    std::int32_t maxI = 0;
    std::int32_t minJ = 0;
    std::int32_t maxJ = 0;
    for (std::uint32_t p = 0; p < count; ++p) {
        const Vec3* q = points + 6u * p;
        if (ends[p] != 6u * (p + 1)) {
            return false;
        }
        const double rx = q[0].x - cx - ux;
        const double rz = q[0].z - cz - uz;
        const double fi = (bz * rx - bx * rz) * invDet + 0.5;
        const double fj = (ax * rz - az * rx) * invDet + 0.5;
        if (!(std::fabs(fi) < 1.0e6 && std::fabs(fj) < 1.0e6)) {
            return false;
        }
        // Rounded to the nearest cell (truncated, then down for negatives).
        const auto i =
            static_cast<std::int32_t>(fi) - (fi < 0.0 && static_cast<std::int32_t>(fi) != fi ? 1 : 0);
        const auto j =
            static_cast<std::int32_t>(fj) - (fj < 0.0 && static_cast<std::int32_t>(fj) != fj ? 1 : 0);
        if (p == 0) {
            minI = maxI = i;
            minJ = maxJ = j;
        } else {
            minI = std::min(minI, i);
            maxI = std::max(maxI, i);
            minJ = std::min(minJ, j);
            maxJ = std::max(maxJ, j);
        }
        cellOf[2 * p] = static_cast<std::uint32_t>(i);
        cellOf[2 * p + 1] = static_cast<std::uint32_t>(j);
    }
    // The lattice's cells with one of margin on every side, so every corner and neighbour of a cell is in it.
    const auto width = static_cast<std::int64_t>(maxI) - minI + 3;
    const auto height = static_cast<std::int64_t>(maxJ) - minJ + 3;
    if (width * height > 4 * static_cast<std::int64_t>(count) + 1024) {
        return false;
    }
    const auto w = static_cast<std::ptrdiff_t>(width);
    const std::size_t cells = static_cast<std::size_t>(width * height);

    // Weld in input order: the first point at a lattice corner makes its vertex, so the vertices are numbered
    // by first use, as the general build numbers them.
    latticePolygon_.assign(cells, kUnset);
    latticeCorner_.assign(2 * cells, kUnset);
    std::uint32_t* polygonAt = latticePolygon_.data();
    std::uint32_t* cornerAt = latticeCorner_.data();
    if (latticeWeldedCapacity_ < pointCount) {
        latticeWeldedCapacity_ = std::max(pointCount, 2 * latticeWeldedCapacity_);
        latticeWelded_.reset(new Vec3[latticeWeldedCapacity_]);
    }
    Vec3* welded = latticeWelded_.get();
    // Corner k of a cell, as a slot of cornerAt from twice the cell's index: two lattice corners per cell,
    // the one at +u and the one at +v.
    const std::ptrdiff_t cornerSlot[6] = {0, 1, 2 * (w - 1), -1, -2, 1 - 2 * w};
    const float tol2 = tolerance * tolerance;
    std::vector<std::uint32_t>& corners = mesh.cornerVertices_;
    std::vector<Vec3>& lines = mesh.edgeLines_;
    std::vector<NavMesh::Polygon>& polys = mesh.polygons_;
    corners.resize(pointCount);
    lines.resize(pointCount);
    polys.reserve(count);
    RingOutput out{corners.data(), corners.data(), lines.data(), &polys, 0.0, Vec2(0.0f), Vec2(0.0f), false};
    std::uint32_t weldedCount = 0;
    for (std::uint32_t p = 0; p < count; ++p) {
        const auto i = static_cast<std::int32_t>(cellOf[2 * p]);
        const auto j = static_cast<std::int32_t>(cellOf[2 * p + 1]);
        // Cells are numbered row by row; later passes only need the number, kept where this cell's was read.
        const auto cell = static_cast<std::uint32_t>((j - minJ + 1) * w + (i - minI + 1));
        cellOf[p] = cell;
        if (polygonAt[cell] != kUnset) {
            return false;
        }
        polygonAt[cell] = p;
        const double ox = cx + i * ax + j * bx;
        const double oz = cz + i * az + j * bz;
        const Vec3* q = points + 6u * p;
        std::uint32_t* slots = cornerAt + 2 * static_cast<std::ptrdiff_t>(cell);
        std::uint32_t ring[6];
        Vec3 pts[6];
        for (int k = 0; k < 6; ++k) {
            std::uint32_t& id = slots[cornerSlot[k]];
            const Vec3 point = q[k];
            if (id == kUnset) {
                const double ex = point.x - (ox + cornerX[k]);
                const double ez = point.z - (oz + cornerZ[k]);
                if (!(ex * ex + ez * ez <= limit2)) {
                    return false;
                }
                id = weldedCount++;
                welded[id] = point;
                pts[k] = point;
            } else {
                pts[k] = welded[id];
                const Vec3 d = pts[k] - point;
                if (!(d.x * d.x + d.y * d.y + d.z * d.z <= tol2)) {
                    return false;
                }
            }
            ring[k] = id;
        }
        NavRejection unused = NavRejection::kDegenerate;
        AddRing<6, false>(p, ring, 6, pts, nullptr, out, unused);
    }
    if (!WelderIsExact(soup, tolerance, out.lo, out.hi)) {
        return false;
    }

    // Join each cell to the cells across its edges; the lower polygon of a part is its root, as in Link.
    mesh.vertices_.assign(welded, welded + weldedCount);
    mesh.neighbours_.resize(pointCount);
    mesh.boundaryVertex_.assign(weldedCount, 0);
    std::uint32_t* neighbours = mesh.neighbours_.data();
    std::uint8_t* boundary = mesh.boundaryVertex_.data();
    const std::uint32_t* cv = corners.data();
    parent_.resize(count);
    std::uint32_t* parent = parent_.data();
    for (std::uint32_t p = 0; p < count; ++p) {
        parent[p] = p;
    }
    const auto find = [parent](std::uint32_t x) { return IslandRoot(parent, x); };
    // The cell across edge k (from corner k to corner k + 1): its edge k + 3 runs the other way.
    const std::ptrdiff_t across[6] = {1, w, w - 1, -1, -w, 1 - w};
    std::uint32_t portals = 0;
    for (std::uint32_t p = 0; p < count; ++p) {
        const std::uint32_t* around = polygonAt + cellOf[p];
        const std::uint32_t base = 6u * p;
        for (int k = 0; k < 6; ++k) {
            const std::uint32_t other = around[across[k]];
            neighbours[base + k] = other;
            if (other == kNoPolygon) {
                boundary[cv[base + k]] = 1;
                boundary[cv[base + (k == 5 ? 0 : k + 1)]] = 1;
            } else if (other > p) {
                ++portals;
                const std::uint32_t ra = find(p);
                const std::uint32_t rb = find(other);
                if (ra < rb) {
                    parent[rb] = ra;
                } else {
                    parent[ra] = rb;
                }
            }
        }
    }
    // Every link points to a lower polygon, so the one a polygon links to already has its island.
    std::uint32_t islands = 0;
    for (std::uint32_t p = 0; p < count; ++p) {
        polys[p].island = parent[p] == p ? islands++ : polys[parent[p]].island;
    }
    mesh.islandCount_ = islands;
    report.portals += portals;
    totalArea = out.area;
    lo = out.lo;
    hi = out.hi;
    return true;
}

// Lookup grid: each cell lists the polygons whose bounds overlap it, in polygon order.
void NavMeshBuilder::BuildGrid(const NavBuildSettings& settings, double totalArea, Vec2 lo, Vec2 hi,
                               NavMesh& mesh) {
    const std::vector<NavMesh::Polygon>& polys = mesh.polygons_;
    const Vec2 extent = glm::max(hi - lo, Vec2(1e-3f));
    float cell = settings.gridCellSize > 0.0f
                     ? settings.gridCellSize
                     : static_cast<float>(std::sqrt(totalArea / static_cast<double>(polys.size())));
    if (!(cell > 0.0f) || !std::isfinite(cell)) {
        cell = std::max(extent.x, extent.y);
    }
    // Keep the grid within a few cells per polygon however small a cell was asked for.
    const double maxCells = 4.0 * static_cast<double>(polys.size()) + 64.0;
    for (;;) {
        const double w = std::ceil(extent.x / cell) + 1.0;
        const double h = std::ceil(extent.y / cell) + 1.0;
        if (w * h <= maxCells) {
            break;
        }
        cell *= 1.25f;
    }
    mesh.cellSize_ = cell;
    mesh.gridOrigin_ = lo;
    mesh.gridWidth_ = static_cast<int>(extent.x / cell) + 1;
    mesh.gridHeight_ = static_cast<int>(extent.y / cell) + 1;
    const int gw = mesh.gridWidth_;
    const int gh = mesh.gridHeight_;
    // The cells each polygon covers, worked out once for both passes.
    cellRanges_.resize(polys.size());
    for (std::size_t p = 0; p < polys.size(); ++p) {
        const NavMesh::Polygon& poly = polys[p];
        cellRanges_[p] = CellRange{std::clamp(static_cast<int>((poly.boundsMin.x - lo.x) / cell), 0, gw - 1),
                                   std::clamp(static_cast<int>((poly.boundsMax.x - lo.x) / cell), 0, gw - 1),
                                   std::clamp(static_cast<int>((poly.boundsMin.y - lo.y) / cell), 0, gh - 1),
                                   std::clamp(static_cast<int>((poly.boundsMax.y - lo.y) / cell), 0, gh - 1)};
    }
    std::vector<std::uint32_t>& start = mesh.cellStart_;
    start.assign(static_cast<std::size_t>(gw) * static_cast<std::size_t>(gh) + 1, 0);
    std::uint32_t* counts = start.data() + 1;
    for (const CellRange& r : cellRanges_) {
        for (int z = r.z0; z <= r.z1; ++z) {
            std::uint32_t* row = counts + static_cast<std::size_t>(z) * gw;
            for (int x = r.x0; x <= r.x1; ++x) {
                ++row[x];
            }
        }
    }
    for (std::size_t c = 1; c < start.size(); ++c) {
        start[c] += start[c - 1];
    }
    mesh.cellPolygons_.resize(start.back());
    std::uint32_t* out = mesh.cellPolygons_.data();
    fill_.assign(start.begin(), start.end() - 1);
    std::uint32_t* fill = fill_.data();
    for (std::uint32_t p = 0; p < polys.size(); ++p) {
        const CellRange& r = cellRanges_[p];
        for (int z = r.z0; z <= r.z1; ++z) {
            std::uint32_t* row = fill + static_cast<std::size_t>(z) * gw;
            for (int x = r.x0; x <= r.x1; ++x) {
                out[row[x]++] = p;
            }
        }
    }
}

}  // namespace engine
