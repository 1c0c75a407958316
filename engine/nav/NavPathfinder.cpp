#include "engine/nav/NavPathfinder.h"

#include <algorithm>
#include <cmath>

#include "engine/nav/NavFunnel.h"

namespace engine {

namespace {
float Distance(Vec3 a, Vec3 b) {
    const Vec3 d = b - a;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}
}  // namespace

bool NavPathfinder::FindCorridor(const NavMesh& mesh, const NavPoint& start, const NavPoint& goal,
                                 std::vector<std::uint32_t>& corridor) {
    corridor.clear();
    expanded_ = 0;
    const std::uint32_t count = mesh.PolygonCount();
    if (!start.Valid() || !goal.Valid() || start.polygon >= count || goal.polygon >= count) {
        return false;
    }
    if (mesh.GetPolygon(start.polygon).island != mesh.GetPolygon(goal.polygon).island) {
        return false;
    }
    if (start.polygon == goal.polygon) {
        corridor.push_back(start.polygon);
        return true;
    }
    if (stamp_.size() != count) {
        cost_.assign(count, 0.0f);
        entry_.assign(count, Vec3(0.0f));
        parent_.assign(count, kNoPolygon);
        stamp_.assign(count, 0);
        closed_.assign(count, 0);
        search_ = 0;
    }
    if (++search_ == 0) {
        std::fill(stamp_.begin(), stamp_.end(), 0u);
        search_ = 1;
    }
    // Min-heap on (estimate, polygon): the comparison is a strict total order, so the pop order is the same
    // on every standard library.
    const auto later = [](const Open& a, const Open& b) {
        return a.estimate > b.estimate || (a.estimate == b.estimate && a.polygon > b.polygon);
    };
    open_.clear();
    const std::uint32_t s = start.polygon;
    stamp_[s] = search_;
    closed_[s] = 0;
    cost_[s] = 0.0f;
    entry_[s] = start.position;
    parent_[s] = kNoPolygon;
    open_.push_back(Open{Distance(start.position, goal.position), s});

    bool found = false;
    while (!open_.empty()) {
        std::pop_heap(open_.begin(), open_.end(), later);
        const Open top = open_.back();
        open_.pop_back();
        const std::uint32_t p = top.polygon;
        if (closed_[p] != 0) {
            continue;
        }
        closed_[p] = 1;
        ++expanded_;
        if (p == goal.polygon) {
            found = true;
            break;
        }
        const NavMesh::Polygon& poly = mesh.GetPolygon(p);
        for (std::uint32_t e = 0; e < poly.cornerCount; ++e) {
            const std::uint32_t q = mesh.Neighbour(p, e);
            if (q == kNoPolygon) {
                continue;
            }
            const bool seen = stamp_[q] == search_;
            if (seen && closed_[q] != 0) {
                continue;
            }
            Vec3 left;
            Vec3 right;
            mesh.Portal(p, e, left, right);
            const Vec3 mid = (left + right) * 0.5f;
            float g = cost_[p] + Distance(entry_[p], mid);
            float h = Distance(mid, goal.position);
            if (q == goal.polygon) {
                g += h;
                h = 0.0f;
            }
            if (seen && !(g < cost_[q])) {
                continue;
            }
            stamp_[q] = search_;
            closed_[q] = 0;
            cost_[q] = g;
            entry_[q] = mid;
            parent_[q] = p;
            open_.push_back(Open{g + h, q});
            std::push_heap(open_.begin(), open_.end(), later);
        }
    }
    if (!found) {
        return false;
    }
    for (std::uint32_t p = goal.polygon; p != kNoPolygon; p = parent_[p]) {
        corridor.push_back(p);
    }
    std::reverse(corridor.begin(), corridor.end());
    Shorten(mesh, start, goal, corridor);
    // Each flip shortens the path, so this ends; the cap only guards against rounding ping-pong.
    for (int flips = 0; flips < 64 && FlipInnerCorner(mesh, start, goal, corridor); ++flips) {
    }
    return true;
}

namespace {
// A point a hair inside polygon p from `corner` (which lies on its outline), so that a sight line ends or
// starts in a known polygon.
Vec3 Inside(const NavMesh& mesh, std::uint32_t p, Vec3 corner) {
    const Vec3 towards = mesh.GetPolygon(p).centre - corner;
    const float len = std::sqrt(towards.x * towards.x + towards.z * towards.z);
    return len > 1e-6f ? corner + towards * (std::min(1e-3f, 0.5f * len) / len) : corner;
}
}  // namespace

void NavPathfinder::Shorten(const NavMesh& mesh, const NavPoint& start, const NavPoint& goal,
                            std::vector<std::uint32_t>& corridor) {
    if (corridor.size() < 3) {
        return;
    }
    StraightenCorridor(mesh, start.position, goal.position, corridor.data(), corridor.size(), 0.0f,
                       corridor.size() + 2, corners_, &cornerIndices_);
    const std::size_t m = corners_.size();
    if (m < 2) {
        return;
    }
    shortened_.clear();
    auto append = [&](const std::uint32_t* polys, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            if (shortened_.empty() || shortened_.back() != polys[i]) {
                shortened_.push_back(polys[i]);
            }
        }
    };
    Vec3 anchor = start.position;
    std::uint32_t anchorIndex = 0;
    std::size_t next = 0;
    while (next < m) {
        bool skipped = false;
        // The farthest corner in sight, skipping at least one.
        for (std::size_t k = m - 1; k > next; --k) {
            const std::uint32_t target = cornerIndices_[k];
            const Vec3 end = k + 1 == m ? goal.position : Inside(mesh, corridor[target], corners_[k]);
            if (mesh.Raycast(NavPoint{anchor, corridor[anchorIndex]}, end, &ray_) &&
                ray_.back() == corridor[target]) {
                append(ray_.data(), ray_.size());
                anchor = end;
                anchorIndex = target;
                next = k + 1;
                skipped = true;
                break;
            }
        }
        if (!skipped) {
            const std::uint32_t target = cornerIndices_[next];
            append(corridor.data() + anchorIndex, target - anchorIndex + 1);
            anchor = next + 1 == m ? goal.position : Inside(mesh, corridor[target], corners_[next]);
            anchorIndex = target;
            ++next;
        }
    }
    // Keep the result only if it is a proper corridor from start to goal.
    if (shortened_.empty() || shortened_.front() != start.polygon || shortened_.back() != goal.polygon) {
        return;
    }
    for (std::size_t i = 0; i + 1 < shortened_.size(); ++i) {
        if (mesh.EdgeTo(shortened_[i], shortened_[i + 1]) == kNoPolygon) {
            return;
        }
    }
    corridor.swap(shortened_);
}

bool NavPathfinder::FlipInnerCorner(const NavMesh& mesh, const NavPoint& start, const NavPoint& goal,
                                    std::vector<std::uint32_t>& corridor) {
    if (corridor.size() < 3) {
        return false;
    }
    StraightenCorridor(mesh, start.position, goal.position, corridor.data(), corridor.size(), 0.0f,
                       corridor.size() + 2, corners_, &cornerIndices_);
    for (std::size_t c = 0; c + 1 < corners_.size(); ++c) {
        // The corner is a corner of the polygon the path goes on into; find which.
        const std::uint32_t at = cornerIndices_[c];
        const NavMesh::Polygon& poly = mesh.GetPolygon(corridor[at]);
        std::uint32_t vertex = kNoPolygon;
        for (std::uint32_t k = 0; k < poly.cornerCount; ++k) {
            if (mesh.Corner(corridor[at], k) == corners_[c]) {
                vertex = mesh.CornerVertex(corridor[at], k);
            }
        }
        if (vertex == kNoPolygon || mesh.IsBoundaryVertex(vertex)) {
            continue;
        }
        auto holds = [&](std::size_t i) {
            const NavMesh::Polygon& p = mesh.GetPolygon(corridor[i]);
            for (std::uint32_t k = 0; k < p.cornerCount; ++k) {
                if (mesh.CornerVertex(corridor[i], k) == vertex) {
                    return true;
                }
            }
            return false;
        };
        // The run of corridor polygons around the vertex.
        std::size_t a = at;
        std::size_t b = at;
        while (a > 0 && holds(a - 1)) {
            --a;
        }
        while (b + 1 < corridor.size() && holds(b + 1)) {
            ++b;
        }
        if (a == b) {
            continue;
        }
        // Which way the run turns round the vertex: through the edge of corridor[a] that starts at it, or the
        // one that ends at it. Go the other way from corridor[a] until corridor[b].
        auto edgeAround = [&](std::uint32_t p, bool starting) {
            const NavMesh::Polygon& q = mesh.GetPolygon(p);
            for (std::uint32_t k = 0; k < q.cornerCount; ++k) {
                if (mesh.CornerVertex(p, k) == vertex) {
                    return starting ? k : (k == 0 ? q.cornerCount - 1 : k - 1);
                }
            }
            return kNoPolygon;
        };
        const bool runStarting =
            mesh.Neighbour(corridor[a], edgeAround(corridor[a], true)) == corridor[a + 1];
        ray_.clear();
        ray_.push_back(corridor[a]);
        bool reached = false;
        for (int guard = 0; guard < 32 && !reached; ++guard) {
            const std::uint32_t edge = edgeAround(ray_.back(), !runStarting);
            const std::uint32_t next = edge == kNoPolygon ? kNoPolygon : mesh.Neighbour(ray_.back(), edge);
            if (next == kNoPolygon) {
                break;
            }
            ray_.push_back(next);
            reached = next == corridor[b];
        }
        if (!reached) {
            continue;
        }
        shortened_.assign(corridor.begin(), corridor.begin() + static_cast<std::ptrdiff_t>(a));
        shortened_.insert(shortened_.end(), ray_.begin(), ray_.end());
        shortened_.insert(shortened_.end(), corridor.begin() + static_cast<std::ptrdiff_t>(b) + 1,
                          corridor.end());
        corridor.swap(shortened_);
        return true;
    }
    return false;
}

}  // namespace engine
