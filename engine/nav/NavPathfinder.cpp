#include "engine/nav/NavPathfinder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/nav/NavFunnel.h"

namespace engine {

namespace {
// Replaces `length` elements of v from `at` on with `count` others, moving only what lies behind.
template <class T>
void Splice(std::vector<T>& v, std::size_t at, std::size_t length, const T* with, std::size_t count) {
    const auto pos = v.begin() + static_cast<std::ptrdiff_t>(at);
    if (count > length) {
        v.insert(pos + static_cast<std::ptrdiff_t>(length), with + length, with + count);
    } else if (count < length) {
        v.erase(pos + static_cast<std::ptrdiff_t>(count), pos + static_cast<std::ptrdiff_t>(length));
    }
    std::copy(with, with + std::min(count, length), v.begin() + static_cast<std::ptrdiff_t>(at));
}

// Estimates are sums of distances, never negative, so their bit patterns order like their values: (estimate,
// polygon) packs into one integer whose order is the lexicographic one, a strict total order. The pop order
// is therefore fixed by the keys alone.
std::uint64_t OpenKey(float estimate, std::uint32_t polygon) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &estimate, sizeof bits);
    return (static_cast<std::uint64_t>(bits) << 32) | polygon;
}

float Distance(Vec3 a, Vec3 b) {
    const Vec3 d = b - a;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

}  // namespace

// Where the straight line from `from` to `goal` crosses the edge's line (from `goal` mirrored onto the far
// side when both lie on one side), kept to the edge: of all its points, the one that makes the walk from
// `from` through the edge to `goal` shortest.
inline Vec3 NavPathfinder::CrossingPoint(const Link& edge, Vec3 from, Vec3 goal) {
    const Vec2 r = nav::Flat(edge.right);
    const Vec2 span = nav::Flat(edge.span);
    const Vec2 f = nav::Flat(from) - r;
    const Vec2 g = nav::Flat(goal) - r;
    // Distances from the edge's line (times its length) and positions along it (0 at the right end, 1 at
    // the left one).
    const float fAcross = std::fabs(span.x * f.y - span.y * f.x);
    const float gAcross = std::fabs(span.x * g.y - span.y * g.x);
    const float fAlong = (f.x * span.x + f.y * span.y) * edge.inverseSpanSq;
    const float gAlong = (g.x * span.x + g.y * span.y) * edge.inverseSpanSq;
    const float across = fAcross + gAcross;
    float t = across > 0.0f ? (fAlong * gAcross + gAlong * fAcross) / across : gAlong;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return edge.right + edge.span * t;
}

void NavPathfinder::Prepare(const NavMesh& mesh) {
    if (revision_ == mesh.Revision() && revision_ != 0) {
        return;
    }
    revision_ = mesh.Revision();
    const std::uint32_t count = mesh.PolygonCount();
    linkStart_.resize(count + 1);
    std::uint32_t total = 0;
    for (std::uint32_t p = 0; p < count; ++p) {
        linkStart_[p] = total;
        total += mesh.GetPolygon(p).cornerCount;
    }
    linkStart_[count] = total;
    links_.resize(total);
    linkVertex_.resize(total);
    for (std::uint32_t p = 0; p < count; ++p) {
        const std::uint32_t first = linkStart_[p];
        const std::uint32_t corners = linkStart_[p + 1] - first;
        for (std::uint32_t e = 0; e < corners; ++e) {
            // Edge e runs from corner e to corner e + 1; a walker leaving through it has the latter on its
            // left.
            const Vec3 left = mesh.Corner(p, e + 1 == corners ? 0 : e + 1);
            const Vec3 right = mesh.Corner(p, e);
            const float spanSq = nav::LengthSq2(nav::Flat(left - right));
            links_[first + e] =
                Link{right, left - right, spanSq > 0.0f ? 1.0f / spanSq : 0.0f, mesh.Neighbour(p, e)};
            linkVertex_[first + e] = mesh.CornerVertex(p, e);
        }
    }
    nodes_.assign(count, Node{});
    slot_.assign(count, 0);
    search_ = 0;
}

// The heap has four children per entry (entry i's are 4i + 1 .. 4i + 4): half as many levels to pass as a
// binary one, whose compares among siblings do not wait on each other.
void NavPathfinder::SiftUp(std::size_t i, std::uint64_t key) {
    const std::uint64_t* heap = open_.data();
    while (i > 0) {
        const std::size_t parent = (i - 1) / 4;
        const std::uint64_t above = heap[parent];
        if (above <= key) {
            break;
        }
        Place(i, above);
        i = parent;
    }
    Place(i, key);
}

void NavPathfinder::PushOpen(std::uint64_t key) {
    open_.push_back(key);
    SiftUp(open_.size() - 1, key);
}

std::uint32_t NavPathfinder::PopOpen() {
    const std::uint64_t top = open_[0];
    const std::uint64_t last = open_.back();
    open_.pop_back();
    const std::size_t n = open_.size();
    if (n > 0) {
        // The hole at the top goes down along the smallest children to a leaf, and the last key rises from
        // there: the last key usually belongs near the bottom, so this compares about half as often.
        const std::uint64_t* heap = open_.data();
        std::size_t i = 0;
        for (;;) {
            const std::size_t first = 4 * i + 1;
            if (first + 3 < n) {
                const std::size_t a = first + (heap[first + 1] < heap[first] ? 1 : 0);
                const std::size_t b = first + 2 + (heap[first + 3] < heap[first + 2] ? 1 : 0);
                const std::size_t child = heap[b] < heap[a] ? b : a;
                Place(i, heap[child]);
                i = child;
                continue;
            }
            if (first < n) {
                std::size_t child = first;
                for (std::size_t c = first + 1; c < n; ++c) {
                    child = heap[c] < heap[child] ? c : child;
                }
                Place(i, heap[child]);
                i = child;
            }
            break;
        }
        SiftUp(i, last);
    }
    return static_cast<std::uint32_t>(top);
}

bool NavPathfinder::FindCorridor(const NavMesh& mesh, const NavPoint& start, const NavPoint& goal,
                                 std::vector<std::uint32_t>& corridor) {
    corridor.clear();
    expanded_ = 0;
    flips_ = 0;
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
    Prepare(mesh);
    // Marks: 2 × search while open, one more once closed; older marks mean unseen this search.
    if (search_ >= 0x7ffffffeu) {
        for (Node& n : nodes_) {
            n.mark = 0;
        }
        search_ = 0;
    }
    ++search_;
    const std::uint32_t openMark = 2 * search_;
    const std::uint32_t closedMark = openMark + 1;
    open_.clear();
    const std::uint32_t s = start.polygon;
    const std::uint32_t goalPolygon = goal.polygon;
    Node* nodes = nodes_.data();
    Node& first = nodes[s];
    first.mark = openMark;
    first.cost = 0.0f;
    first.entry = kNoPolygon;
    first.parent = kNoPolygon;
    first.key = OpenKey(Distance(start.position, goal.position), s);
    PushOpen(first.key);

    // A polygon reached again more cheaply keeps its place in the open list when its new estimate is not
    // lower (the estimate depends on where it is entered): it is expanded when the lowest key it
    // was ever given comes up, with what it holds by then.
    const Vec3 goalPosition = goal.position;
    const Link* links = links_.data();
    const std::uint32_t* linkStart = linkStart_.data();
    bool found = false;
    while (!open_.empty()) {
        const std::uint32_t p = PopOpen();
        Node& node = nodes[p];
        node.mark = closedMark;
        ++expanded_;
        if (p == goalPolygon) {
            found = true;
            break;
        }
        const float cost = node.cost;
        const Vec3 from = node.entry == kNoPolygon ? start.position : node.point;
        const Link* const begin = links + linkStart[p];
        const Link* const end = links + linkStart[p + 1];
        for (const Link* link = begin; link != end; ++link) {
            const std::uint32_t q = link->to;
            if (q == kNoPolygon) {
                continue;
            }
            Node& next = nodes[q];
            if (next.mark == closedMark) {
                continue;
            }
            const bool seen = next.mark == openMark;
            const Vec3 at = CrossingPoint(*link, from, goalPosition);
            float g = cost + Distance(from, at);
            float h = 0.0f;
            if (q == goalPolygon) {
                g += Distance(at, goalPosition);
            }
            if (seen && !(g < next.cost)) {
                continue;
            }
            if (q != goalPolygon) {
                h = Distance(at, goalPosition);
            }
            next.cost = g;
            next.point = at;
            next.entry = static_cast<std::uint32_t>(link - links);
            next.parent = p;
            const std::uint64_t key = OpenKey(g + h, q);
            if (!seen) {
                next.mark = openMark;
                next.key = key;
                PushOpen(key);
            } else if (key < next.key) {
                // Lowered in place; a key that is not lower leaves the entry where it is.
                next.key = key;
                SiftUp(slot_[q], key);
            }
        }
    }
    if (!found) {
        return false;
    }
    for (std::uint32_t p = goalPolygon; p != kNoPolygon; p = nodes[p].parent) {
        corridor.push_back(p);
    }
    std::reverse(corridor.begin(), corridor.end());
    Shorten(mesh, start, goal, corridor);
    // Each flip shortens the path by a turn of more than a rounding hair (a corner the path goes straight on
    // through is left alone), so this ends; the cap only guards against rounding.
    portals_.clear();
    for (std::size_t k = 0; k + 1 < corridor.size(); ++k) {
        portals_.push_back(PortalOrGoal(mesh, corridor[k], corridor[k + 1], goal.position));
    }
    marks_.clear();
    while (flips_ < kMaxFlips && FlipInnerCorner(mesh, start, goal, corridor)) {
        ++flips_;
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
    portals_.clear();
    for (std::size_t k = 0; k + 1 < corridor.size(); ++k) {
        portals_.push_back(PortalOrGoal(mesh, corridor[k], corridor[k + 1], goal.position));
    }
    StraightenPortals(start.position, goal.position, portals_.data(), portals_.size(), corridor.size() + 2,
                      corners_, cornerIndices_);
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
    // Whether corner k of the straightened path is at a wall: a vertex of the polygon the path goes on into
    // (the funnel's corners are those vertices, bit for bit) that touches a wall.
    const std::uint32_t* vertices = linkVertex_.data();
    auto atWall = [&](std::size_t k) {
        const std::uint32_t p = corridor[cornerIndices_[k]];
        for (std::uint32_t l = linkStart_[p]; l < linkStart_[p + 1]; ++l) {
            if (mesh.Vertex(vertices[l]) == corners_[k]) {
                return mesh.IsBoundaryVertex(vertices[l]);
            }
        }
        return true;
    };
    // Between two corners at walls (or the start and the goal), the path is straight unless the corridor
    // runs round the wrong side of corners between cells; one sight line from the one to the other, where
    // it is clear, replaces that stretch at once instead of a flip per corner.
    Vec3 anchor = start.position;
    std::uint32_t anchorIndex = 0;
    std::size_t next = 0;
    while (next < m) {
        std::size_t wall = next;
        while (wall + 1 < m && !atWall(wall)) {
            ++wall;
        }
        const std::uint32_t target = cornerIndices_[wall];
        const Vec3 end = wall + 1 == m ? goal.position : Inside(mesh, corridor[target], corners_[wall]);
        if (wall > next && mesh.Raycast(NavPoint{anchor, corridor[anchorIndex]}, end, &ray_) &&
            ray_.back() == corridor[target]) {
            append(ray_.data(), ray_.size());
        } else {
            append(corridor.data() + anchorIndex, target - anchorIndex + 1);
        }
        anchor = end;
        anchorIndex = target;
        next = wall + 1;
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
    const std::size_t count = corridor.size();
    if (count < 3) {
        return false;
    }
    // The straightened path of the corridor, corner by corner, checking each corner as soon as it is known
    // not to be the last one (which is never flipped), so the walk stops at the first corner that flips. The
    // portals up to the last flip are unchanged, so the walk goes on from where it first looked past them.
    const std::size_t maxCorners = count + 2;
    while (!marks_.empty() && (marks_.back().state.furthest > kept_ || marks_.back().corners >= maxCorners)) {
        marks_.pop_back();
    }
    if (marks_.empty()) {
        funnel_.Reset(start.position);
        corners_.clear();
        cornerIndices_.clear();
        settled_.clear();
    } else {
        funnel_ = marks_.back().state;
        corners_.resize(marks_.back().corners);
        cornerIndices_.resize(marks_.back().corners);
        settled_.resize(marks_.back().corners);
        // A corner kept from before the last flip keeps its verdict only if that read nothing the flip
        // changed.
        for (std::uint32_t& settled : settled_) {
            if (settled > kept_) {
                settled = kUnsettled;
            }
        }
    }
    // A corner is checked once the one after it is known too (the last one, the goal or in its place, is
    // never flipped), since whether the path really turns there depends on both sides.
    std::size_t checked = 0;
    auto flipped = [&] {
        const std::size_t known = corners_.empty() ? 0 : corners_.size() - 1;
        for (; checked < known; ++checked) {
            if (FlipAt(mesh, checked, start.position, goal, corridor)) {
                return true;
            }
        }
        return false;
    };
    if (flipped()) {
        return true;
    }
    const auto portal = [&](std::size_t i, Vec3& l, Vec3& r) {
        l = portals_[i - 1].left;
        r = portals_[i - 1].right;
    };
    const std::size_t last = count - 1;
    Vec3 corner;
    std::size_t index = 0;
    const auto mark = [&](const nav::FunnelState& state) {
        marks_.push_back(FunnelMark{state, corners_.size()});
    };
    while (nav::AdvanceFunnel(funnel_, count, goal.position, portal, corner, index, mark)) {
        const Vec2 previous = corners_.empty() ? nav::Flat(start.position) : nav::Flat(corners_.back());
        if (!nav::SamePoint(nav::Flat(corner), previous)) {
            corners_.push_back(corner);
            cornerIndices_.push_back(static_cast<std::uint32_t>(std::min(index, last)));
            settled_.push_back(kUnsettled);
        }
        if (flipped()) {
            return true;
        }
        if (corners_.size() >= maxCorners) {
            return false;
        }
    }
    if (!corners_.empty() && nav::SamePoint(nav::Flat(corners_.back()), nav::Flat(goal.position))) {
        return false;  // the goal replaces the last corner, which is never flipped
    }
    if (corners_.size() >= maxCorners) {
        return false;
    }
    corners_.push_back(goal.position);
    cornerIndices_.push_back(static_cast<std::uint32_t>(last));
    settled_.push_back(kUnsettled);
    for (; checked + 1 < corners_.size(); ++checked) {
        if (FlipAt(mesh, checked, start.position, goal, corridor)) {
            return true;
        }
    }
    return false;
}

bool NavPathfinder::FlipAt(const NavMesh& mesh, std::size_t c, Vec3 start, const NavPoint& goal,
                           std::vector<std::uint32_t>& corridor) {
    if (kept_ >= settled_[c]) {
        return false;
    }
    // A path that goes straight on through the corner (it lies on the line between its neighbours, as
    // vertices of a grid of cells often do) is no shorter round the other side: flipping it would only
    // trade the corridor for one of the same length, and back again.
    const Vec2 before = nav::Flat(c == 0 ? start : corners_[c - 1]);
    const Vec2 here = nav::Flat(corners_[c]);
    const Vec2 after = nav::Flat(corners_[c + 1]);
    const Vec2 in = here - before;
    const Vec2 out = after - here;
    const float turn = nav::Cross2(before, here, after);
    if (in.x * out.x + in.y * out.y > 0.0f &&
        turn * turn <= kStraightOn * kStraightOn * nav::LengthSq2(in) * nav::LengthSq2(out)) {
        return false;
    }
    const std::uint32_t* vertices = linkVertex_.data();
    const std::uint32_t* linkStart = linkStart_.data();
    // The corner is a corner of the polygon the path goes on into; find which.
    const std::uint32_t at = cornerIndices_[c];
    std::uint32_t vertex = kNoPolygon;
    for (std::uint32_t k = linkStart[corridor[at]]; k < linkStart[corridor[at] + 1]; ++k) {
        if (mesh.Vertex(vertices[k]) == corners_[c]) {
            vertex = vertices[k];
        }
    }
    if (vertex == kNoPolygon || mesh.IsBoundaryVertex(vertex)) {
        // That depends only on the corner and its polygon, which stay while the walk resumes behind them.
        settled_[c] = 0;
        return false;
    }
    auto holds = [&](std::size_t i) {
        const std::uint32_t p = corridor[i];
        for (std::uint32_t k = linkStart[p]; k < linkStart[p + 1]; ++k) {
            if (vertices[k] == vertex) {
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
    // A corner that does not flip gives the same answer while the corridor up to b + 1 (all that was read)
    // stays.
    const auto unflipped = [&] {
        settled_[c] = static_cast<std::uint32_t>(b + 2);
        return false;
    };
    if (a == b) {
        return unflipped();
    }
    // Which way the run turns round the vertex: through the edge of corridor[a] that starts at it, or the
    // one that ends at it. Go the other way from corridor[a] until corridor[b]. The link out of p through
    // that edge.
    auto edgeAround = [&](std::uint32_t p, bool starting) -> const Link* {
        const std::uint32_t first = linkStart[p];
        const std::uint32_t n = linkStart[p + 1] - first;
        for (std::uint32_t k = 0; k < n; ++k) {
            if (vertices[first + k] == vertex) {
                return &links_[first + (starting ? k : (k == 0 ? n - 1 : k - 1))];
            }
        }
        return nullptr;
    };
    const bool runStarting = edgeAround(corridor[a], true)->to == corridor[a + 1];
    ray_.clear();
    ray_.push_back(corridor[a]);
    bool reached = false;
    for (int guard = 0; guard < 32 && !reached; ++guard) {
        const Link* edge = edgeAround(ray_.back(), !runStarting);
        const std::uint32_t next = edge == nullptr ? kNoPolygon : edge->to;
        if (next == kNoPolygon) {
            break;
        }
        ray_.push_back(next);
        reached = next == corridor[b];
    }
    if (!reached) {
        return unflipped();
    }
    // Polygons a..b become the ray (which starts at corridor[a] and ends at corridor[b]), portals a..b - 1
    // the ones along it; the portals joining the polygons kept before and after stay as they are.
    newPortals_.clear();
    for (std::size_t k = 0; k + 1 < ray_.size(); ++k) {
        newPortals_.push_back(PortalOrGoal(mesh, ray_[k], ray_[k + 1], goal.position));
    }
    Splice(corridor, a, b - a + 1, ray_.data(), ray_.size());
    Splice(portals_, a, b - a, newPortals_.data(), newPortals_.size());
    kept_ = a;
    return true;
}

NavPortal NavPathfinder::PortalOrGoal(const NavMesh& mesh, std::uint32_t from, std::uint32_t to,
                                      Vec3 goal) const {
    NavPortal p;
    const std::uint32_t first = linkStart_[from];
    const std::uint32_t end = linkStart_[from + 1];
    for (std::uint32_t k = first; k < end; ++k) {
        if (links_[k].to == to) {
            // Walking out through edge k (corner k to corner k + 1), corner k is on the right.
            p.right = mesh.Vertex(linkVertex_[k]);
            p.left = mesh.Vertex(linkVertex_[k + 1 == end ? first : k + 1]);
            return p;
        }
    }
    // A broken corridor ends at the goal rather than walking through a wall.
    p.left = p.right = goal;
    return p;
}

}  // namespace engine
