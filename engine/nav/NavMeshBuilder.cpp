#include "engine/nav/NavMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

}  // namespace

// Welds points closer than the tolerance. Points are bucketed in cells of kCellsPerTolerance tolerances, so
// a point's partners lie in its own cell or, when it is within a tolerance of a cell border, in the cells
// across that border. The table is only looked up, and a point joins the lowest-numbered welded vertex in
// reach, so the result does not depend on the hash layout.
// Welds points closer than the tolerance. Points are bucketed in square cells at least kCellsPerTolerance
// tolerances wide, so a point's partners lie in its own cell or, when it is within a tolerance of a cell
// border, in the cells across that border. The buckets are a dense grid over the input's bounds when that
// stays small (neighbouring polygons then touch neighbouring memory), otherwise a hash table. Either way the
// buckets are only looked up, and a point joins the lowest-numbered welded vertex in reach, so the result
// does not depend on the layout.
class NavMeshBuilder::Welder {
  public:
    static constexpr float kCellsPerTolerance = 32.0f;

    void Reset(float tolerance, std::size_t expected, Vec2 lo, Vec2 hi) {
        tol2_ = tolerance * tolerance;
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
        dense_ = std::isfinite(extent.x) && std::isfinite(extent.y) && cellsFor(cell) <= maxCells;
        inv_ = 1.0f / cell;
        near_ = tolerance / cell + 1e-3f;
        welded_.clear();
        next_.clear();
        if (dense_) {
            // One empty cell of margin on every side, so neighbour lookups never leave the grid.
            origin_ = lo - Vec2(cell);
            width_ = static_cast<std::int32_t>(std::floor(extent.x * inv_)) + 3;
            height_ = static_cast<std::int32_t>(std::floor(extent.y * inv_)) + 3;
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

    std::uint32_t Add(Vec3 p) {
        const float fx = std::clamp((p.x - origin_.x) * inv_, -1.0e9f, 1.0e9f);
        const float fz = std::clamp((p.z - origin_.y) * inv_, -1.0e9f, 1.0e9f);
        const std::int32_t cx = Floor(fx);
        const std::int32_t cz = Floor(fz);
        const float rx = fx - static_cast<float>(cx);
        const float rz = fz - static_cast<float>(cz);
        const std::int32_t dx = rx < 0.5f ? -1 : 1;
        const std::int32_t dz = rz < 0.5f ? -1 : 1;
        const bool useX = rx < near_ || rx > 1.0f - near_;
        const bool useZ = rz < near_ || rz > 1.0f - near_;
        const std::size_t home = Bucket(cx, cz);
        std::uint32_t best = kUnset;
        Probe(HeadAt(home), p, best);
        if (useX) {
            Probe(HeadAt(Bucket(cx + dx, cz)), p, best);
        }
        if (useZ) {
            Probe(HeadAt(Bucket(cx, cz + dz)), p, best);
        }
        if (useX && useZ) {
            Probe(HeadAt(Bucket(cx + dx, cz + dz)), p, best);
        }
        if (best != kUnset) {
            return best;
        }
        // Lookups never move a bucket (the hash only changes on insertion), so `home` is still valid.
        const auto id = static_cast<std::uint32_t>(welded_.size());
        welded_.push_back(p);
        next_.push_back(HeadAt(home));
        if (dense_) {
            heads_[home] = id;
        } else {
            slots_[home] = Slot{KeyOf(cx, cz), id};
        }
        return id;
    }

    const std::vector<Vec3>& Welded() const { return welded_; }

  private:
    struct Slot {
        std::uint64_t key;
        std::uint32_t head;  // kUnset: empty
    };

    static std::int32_t Floor(float f) {
        const auto i = static_cast<std::int32_t>(f);
        return static_cast<float>(i) > f ? i - 1 : i;
    }
    static std::uint64_t KeyOf(std::int32_t cx, std::int32_t cz) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cx)) << 32) |
               static_cast<std::uint32_t>(cz);
    }

    // The bucket of cell (cx, cz); in the hash, the empty slot where it would go when it has none yet.
    std::size_t Bucket(std::int32_t cx, std::int32_t cz) const {
        if (dense_) {
            const std::int32_t x = std::clamp(cx, 0, width_ - 1);
            const std::int32_t z = std::clamp(cz, 0, height_ - 1);
            return static_cast<std::size_t>(z) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x);
        }
        const std::uint64_t key = KeyOf(cx, cz);
        const std::uint64_t h = key * 0x9E3779B97F4A7C15ull;
        std::size_t slot = static_cast<std::size_t>(h >> 32) & mask_;
        while (slots_[slot].head != kUnset && slots_[slot].key != key) {
            slot = (slot + 1) & mask_;
        }
        return slot;
    }
    std::uint32_t HeadAt(std::size_t bucket) const { return dense_ ? heads_[bucket] : slots_[bucket].head; }

    void Probe(std::uint32_t head, Vec3 p, std::uint32_t& best) const {
        for (std::uint32_t w = head; w != kUnset; w = next_[w]) {
            const Vec3 d = welded_[w] - p;
            if (d.x * d.x + d.y * d.y + d.z * d.z <= tol2_ && w < best) {
                best = w;
            }
        }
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
    std::vector<Vec3> welded_;
    std::vector<std::uint32_t> next_;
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
    // Bounds of the finite input points, for the weld grid.
    Vec2 lo(std::numeric_limits<float>::max());
    Vec2 hi(-std::numeric_limits<float>::max());
    for (const Vec3& p : soup.points) {
        if (nav::IsFinite(p)) {
            lo = glm::min(lo, Flat(p));
            hi = glm::max(hi, Flat(p));
        }
    }
    if (!(lo.x <= hi.x)) {
        lo = hi = Vec2(0.0f);
    }
    Welder& welder = *welder_;
    welder.Reset(tol, soup.points.size(), lo, hi);
    std::vector<std::uint32_t>& rawToWelded = rawToWelded_;
    rawToWelded.resize(soup.points.size());
    for (std::size_t i = 0; i < soup.points.size(); ++i) {
        rawToWelded[i] = nav::IsFinite(soup.points[i]) ? welder.Add(soup.points[i]) : kUnset;
    }
    const std::vector<Vec3>& welded = welder.Welded();

    // Accepted polygons, with their corners as welded ids (renumbered by first use below), planes, bounds,
    // centres and edge lines, all from the corner positions while they are at hand.
    std::vector<std::uint32_t>& corners = mesh.cornerVertices_;
    corners.reserve(soup.points.size());
    std::vector<NavMesh::Polygon>& polys = mesh.polygons_;
    polys.reserve(soup.PolygonCount());
    std::vector<Vec3>& lines = mesh.edgeLines_;
    lines.reserve(soup.points.size());
    std::vector<std::uint32_t>& ring = ring_;
    std::vector<Vec3>& pts = points_;
    double totalArea = 0.0;
    for (std::uint32_t i = 0; i < soup.PolygonCount(); ++i) {
        ring.clear();
        bool finite = true;
        for (std::uint32_t k = soup.Begin(i); k < soup.ends[i]; ++k) {
            const std::uint32_t w = rawToWelded[k];
            if (w == kUnset) {
                finite = false;
                break;
            }
            if (ring.empty() || ring.back() != w) {
                ring.push_back(w);
            }
        }
        if (!finite) {
            report.rejected.emplace_back(i, NavRejection::kNotFinite);
            continue;
        }
        while (ring.size() > 1 && ring.front() == ring.back()) {
            ring.pop_back();
        }
        if (ring.size() < 3) {
            report.rejected.emplace_back(i, NavRejection::kTooFewCorners);
            continue;
        }
        const std::size_t n = ring.size();
        pts.resize(n);
        for (std::size_t k = 0; k < n; ++k) {
            pts[k] = welded[ring[k]];
        }
        // Orientation and area seen from above.
        double area2 = 0.0;
        float extent = 0.0f;
        bool flat = true;
        for (std::size_t k = 0, prev = n - 1; k < n; prev = k++) {
            const Vec3 a = pts[prev];
            const Vec3 b = pts[k];
            area2 += static_cast<double>(a.x) * b.z - static_cast<double>(b.x) * a.z;
            extent = std::max(extent, std::max(std::fabs(b.x - a.x), std::fabs(b.z - a.z)));
            flat = flat && a.y == b.y;
        }
        if (!(std::fabs(area2) > 1e-6 * static_cast<double>(extent) * extent) || !(extent > 0.0f)) {
            report.rejected.emplace_back(i, NavRejection::kDegenerate);
            continue;
        }
        if (area2 < 0.0) {
            std::reverse(ring.begin(), ring.end());
            std::reverse(pts.begin(), pts.end());
            area2 = -area2;
        }
        // Every turn to the left (or straight on, within a small angle).
        bool convex = true;
        for (std::size_t k = 0, prev = n - 1, next = 1; k < n && convex;
             prev = k++, next = next + 1 == n ? 0 : next + 1) {
            const Vec2 a = Flat(pts[prev]);
            const Vec2 b = Flat(pts[k]);
            const Vec2 c = Flat(pts[next]);
            const float turn = Cross2(a, b, c);
            if (turn < 0.0f && turn * turn > 1e-8f * nav::LengthSq2(b - a) * nav::LengthSq2(c - b)) {
                convex = false;
            }
        }
        if (!convex) {
            report.rejected.emplace_back(i, NavRejection::kNotConvex);
            continue;
        }
        NavMesh::Polygon poly;
        poly.firstCorner = static_cast<std::uint32_t>(corners.size());
        poly.cornerCount = static_cast<std::uint32_t>(n);
        poly.source = i;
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
        Vec2 pmin = Flat(p0);
        Vec2 pmax = pmin;
        Vec3 sum(0.0f);
        for (std::size_t k = 0; k < n; ++k) {
            const Vec3 a = pts[k];
            const Vec3 b = pts[k + 1 == n ? 0 : k + 1];
            sum += a;
            pmin = glm::min(pmin, Flat(a));
            pmax = glm::max(pmax, Flat(a));
            const Vec2 d = Flat(b) - Flat(a);
            const float len2 = nav::LengthSq2(d);
            const float inv = len2 > 0.0f ? 1.0f / std::sqrt(len2) : 0.0f;
            const Vec2 normal(-d.y * inv, d.x * inv);
            lines.emplace_back(normal.x, normal.y, normal.x * a.x + normal.y * a.z);
        }
        poly.boundsMin = pmin;
        poly.boundsMax = pmax;
        poly.centre = sum / static_cast<float>(n);
        totalArea += area2 * 0.5;
        if (polys.empty()) {
            lo = pmin;
            hi = pmax;
        } else {
            lo = glm::min(lo, pmin);
            hi = glm::max(hi, pmax);
        }
        corners.insert(corners.end(), ring.begin(), ring.end());
        polys.push_back(poly);
    }

    // Renumber the used vertices in order of first use, counting the half-edges leaving each.
    std::vector<std::uint32_t>& remap = remap_;
    remap.assign(welded.size(), kUnset);
    std::vector<Vec3>& vertices = mesh.vertices_;
    std::vector<std::uint32_t>& outStart = outStart_;
    outStart.clear();
    outStart.push_back(0);
    for (std::uint32_t& c : corners) {
        if (remap[c] == kUnset) {
            remap[c] = static_cast<std::uint32_t>(vertices.size());
            vertices.push_back(welded[c]);
            outStart.push_back(0);
        }
        c = remap[c];
        ++outStart[c + 1];
    }
    const std::vector<std::uint32_t>& cv = mesh.cornerVertices_;
    const std::size_t halfEdges = cv.size();
    const std::size_t vertexCount = vertices.size();
    for (std::size_t v = 0; v < vertexCount; ++v) {
        outStart[v + 1] += outStart[v];
    }
    // Owner and end vertex of each half-edge, and the half-edges grouped by start vertex in index order.
    std::vector<std::uint32_t>& owner = owner_;
    std::vector<std::uint32_t>& endVertex = endVertex_;
    std::vector<std::uint32_t>& outEdges = outEdges_;
    std::vector<std::uint32_t>& fill = fill_;
    owner.resize(halfEdges);
    endVertex.resize(halfEdges);
    outEdges.resize(halfEdges);
    fill.assign(outStart.begin(), outStart.end() - 1);
    for (std::uint32_t p = 0; p < polys.size(); ++p) {
        const NavMesh::Polygon& poly = polys[p];
        const std::uint32_t first = poly.firstCorner;
        const std::uint32_t last = first + poly.cornerCount - 1;
        for (std::uint32_t h = first; h <= last; ++h) {
            owner[h] = p;
            endVertex[h] = cv[h == last ? first : h + 1];
            outEdges[fill[cv[h]]++] = h;
        }
    }
    // Each half-edge a→b is joined to the first unmatched half-edge b→a of another polygon.
    std::vector<std::uint32_t>& neighbours = mesh.neighbours_;
    neighbours.assign(halfEdges, kNoPolygon);
    std::vector<std::uint32_t>& twin = twin_;
    twin.assign(halfEdges, kUnset);
    mesh.boundaryVertex_.assign(vertexCount, 0);
    std::vector<std::uint32_t>& parent = parent_;
    parent.resize(polys.size());
    for (std::uint32_t p = 0; p < polys.size(); ++p) {
        parent[p] = p;
    }
    auto find = [&parent](std::uint32_t x) {
        while (parent[x] != x) {
            parent[x] = parent[parent[x]];
            x = parent[x];
        }
        return x;
    };
    for (std::uint32_t h = 0; h < halfEdges; ++h) {
        if (twin[h] != kUnset) {
            continue;
        }
        const std::uint32_t a = cv[h];
        const std::uint32_t b = endVertex[h];
        for (std::uint32_t k = outStart[b]; k < outStart[b + 1]; ++k) {
            const std::uint32_t g = outEdges[k];
            if (endVertex[g] == a && twin[g] == kUnset && owner[g] != owner[h]) {
                twin[h] = g;
                twin[g] = h;
                neighbours[h] = owner[g];
                neighbours[g] = owner[h];
                ++report.portals;
                // The lower root wins, so a part's root is always its lowest polygon.
                const std::uint32_t ra = find(owner[h]);
                const std::uint32_t rb = find(owner[g]);
                if (ra < rb) {
                    parent[rb] = ra;
                } else {
                    parent[ra] = rb;
                }
                break;
            }
        }
        if (twin[h] == kUnset) {
            mesh.boundaryVertex_[a] = 1;
            mesh.boundaryVertex_[b] = 1;
        }
    }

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

    // Lookup grid: each cell lists the polygons whose bounds overlap it, in polygon order.
    if (!polys.empty()) {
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
        auto cellRange = [&](const NavMesh::Polygon& poly, int& x0, int& x1, int& z0, int& z1) {
            x0 = std::clamp(static_cast<int>((poly.boundsMin.x - lo.x) / cell), 0, gw - 1);
            x1 = std::clamp(static_cast<int>((poly.boundsMax.x - lo.x) / cell), 0, gw - 1);
            z0 = std::clamp(static_cast<int>((poly.boundsMin.y - lo.y) / cell), 0, gh - 1);
            z1 = std::clamp(static_cast<int>((poly.boundsMax.y - lo.y) / cell), 0, gh - 1);
        };
        std::vector<std::uint32_t>& start = mesh.cellStart_;
        start.assign(static_cast<std::size_t>(gw) * static_cast<std::size_t>(gh) + 1, 0);
        for (const NavMesh::Polygon& poly : polys) {
            int x0, x1, z0, z1;
            cellRange(poly, x0, x1, z0, z1);
            for (int z = z0; z <= z1; ++z) {
                for (int x = x0; x <= x1; ++x) {
                    ++start[static_cast<std::size_t>(z) * gw + x + 1];
                }
            }
        }
        for (std::size_t c = 1; c < start.size(); ++c) {
            start[c] += start[c - 1];
        }
        mesh.cellPolygons_.resize(start.back());
        std::vector<std::uint32_t>& fill = fill_;
        fill.assign(start.begin(), start.end() - 1);
        for (std::uint32_t p = 0; p < polys.size(); ++p) {
            int x0, x1, z0, z1;
            cellRange(polys[p], x0, x1, z0, z1);
            for (int z = z0; z <= z1; ++z) {
                for (int x = x0; x <= x1; ++x) {
                    mesh.cellPolygons_[fill[static_cast<std::size_t>(z) * gw + x]++] = p;
                }
            }
        }
    }

    report.polygons = static_cast<std::uint32_t>(polys.size());
    report.vertices = static_cast<std::uint32_t>(vertexCount);
    return report;
}

}  // namespace engine
