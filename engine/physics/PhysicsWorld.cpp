#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

constexpr std::uint32_t kNoBody = std::numeric_limits<std::uint32_t>::max();

// Worlds alive in the process, for tests and diagnostics.
std::size_t g_worldCount = 0;

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool SphereTouchesBox(const Aabb& box, Vec3 centre, float radius) {
    const Vec3 d = centre - glm::clamp(centre, box.min, box.max);
    return glm::dot(d, d) <= radius * radius;
}

// Whether the ray meets the box within [0, maxDistance] (touching counts). A cheap filter before the exact
// test, so it errs on the side of yes.
bool RayTouchesBox(const Aabb& box, Vec3 origin, Vec3 direction, float maxDistance) {
    float enter = 0.0f;
    float exit = maxDistance;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(direction[axis]) < 1e-12f) {
            if (origin[axis] < box.min[axis] || origin[axis] > box.max[axis]) {
                return false;
            }
            continue;
        }
        const float inverse = 1.0f / direction[axis];
        float ta = (box.min[axis] - origin[axis]) * inverse;
        float tb = (box.max[axis] - origin[axis]) * inverse;
        if (ta > tb) {
            std::swap(ta, tb);
        }
        enter = std::max(enter, ta);
        exit = std::min(exit, tb);
        if (enter > exit) {
            return false;
        }
    }
    return true;
}

}  // namespace

PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
    return scene.Context().Get<PhysicsWorld>();
}

PhysicsWorld* PhysicsWorld::Find(const Scene& scene) {
    return scene.Context().Find<PhysicsWorld>();
}

std::size_t PhysicsWorld::WorldCount() {
    return g_worldCount;
}

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(&scene), grid_(kDefaultCellSize) {
    ++g_worldCount;
}

PhysicsWorld::~PhysicsWorld() {
    --g_worldCount;
    // The scene detaches every collider before its context dies, so none should be left; if one is, cut it
    // loose so its detach does not come back to a dead world.
    for (Body& body : bodies_) {
        if (body.collider != nullptr) {
            body.collider->world_ = nullptr;
        }
    }
}

void PhysicsWorld::SetCellSize(float size) {
    if (!(size > 0.0f) || !std::isfinite(size)) {
        throw std::invalid_argument("PhysicsWorld::SetCellSize: " + std::to_string(size) +
                                    " is not a positive cell size");
    }
    if (size == grid_.CellSize()) {
        return;
    }
    grid_.Reset(size);
    gridBounds_ = Aabb{};
    oversized_.clear();
    for (std::uint32_t id = 0; id < bodies_.size(); ++id) {
        if (bodies_[id].collider != nullptr) {
            bodies_[id].placement = Placement::kNone;
            MarkMoved(id);
        }
    }
}

void PhysicsWorld::Add(Collider& collider) {
    std::uint32_t id;
    if (!freeIds_.empty()) {
        id = freeIds_.back();
        freeIds_.pop_back();
    } else {
        id = static_cast<std::uint32_t>(bodies_.size());
        bodies_.emplace_back();
        broad_.emplace_back();
        paths_.emplace_back();
    }
    Body& body = bodies_[id];
    body = Body{};
    broad_[id] = Broad{};
    paths_[id].version = std::numeric_limits<std::uint64_t>::max();
    body.collider = &collider;
    collider.world_ = this;
    collider.body_ = id;
    ++count_;
    // Binned lazily, like a move: the build that attached it may still be placing objects.
    MarkMoved(id);
}

void PhysicsWorld::Leave(Collider& collider) {
    PhysicsWorld* world = collider.world_;
    if (world == nullptr) {
        return;
    }
    world->Remove(collider);
    if (world->count_ == 0) {
        // Last one out: the world goes, so the next level loaded into this scene starts from nothing (no
        // hovered collider, no cell size, no ranks).
        world->scene_->Context().Drop<PhysicsWorld>();
    }
}

void PhysicsWorld::Remove(Collider& collider) {
    const std::uint32_t id = collider.body_;
    Body& body = bodies_[id];
    Unplace(body, id);
    body.collider = nullptr;
    body.moved = false;
    freeIds_.push_back(id);
    --count_;
    collider.world_ = nullptr;
    if (hovered_ == WeakRef<Collider>(&collider)) {
        hovered_ = WeakRef<Collider>();
    }
}

void PhysicsWorld::MarkMoved(std::uint32_t id) {
    Body& body = bodies_[id];
    if (!body.moved) {
        body.moved = true;
        moved_.push_back(id);
    }
}

void PhysicsWorld::CatchUp() {
    // A freed id may sit in the list (its flag is off then) or appear twice after reuse; the flag keeps each
    // body to one update.
    for (std::uint32_t id : moved_) {
        Body& body = bodies_[id];
        if (body.collider != nullptr && body.moved) {
            body.moved = false;
            Rebin(id);
        }
    }
    moved_.clear();
}

void PhysicsWorld::Rebin(std::uint32_t id) {
    Body& body = bodies_[id];
    body.shape = body.collider->ComputeWorldShape();
    const Aabb box = BoundsOf(body.shape);
    broad_[id].bounds = box;
    if (Finite(box.min) && Finite(box.max)) {
        const CellRange range = grid_.RangeOf(box);
        if (range.Count() <= kMaxCellsPerCollider) {
            if (grid_.Empty()) {
                gridBounds_ = box;
            } else {
                gridBounds_.min = glm::min(gridBounds_.min, box.min);
                gridBounds_.max = glm::max(gridBounds_.max, box.max);
            }
            if (body.placement == Placement::kGrid && body.cells == range) {
                grid_.Refresh(id, range, box);
                return;
            }
            Unplace(body, id);
            grid_.Insert(id, range, box);
            body.cells = range;
            body.placement = Placement::kGrid;
            return;
        }
    }
    // Too big for the grid, or a broken pose (NaN, infinity): every query checks it directly, and the exact
    // tests reject a non-finite shape.
    if (body.placement != Placement::kOversized) {
        Unplace(body, id);
        oversized_.push_back(id);
        body.placement = Placement::kOversized;
    }
}

void PhysicsWorld::Unplace(Body& body, std::uint32_t id) {
    if (body.placement == Placement::kGrid) {
        grid_.Remove(id, body.cells);
    } else if (body.placement == Placement::kOversized) {
        oversized_.erase(std::remove(oversized_.begin(), oversized_.end(), id), oversized_.end());
    }
    body.placement = Placement::kNone;
}

std::uint32_t PhysicsWorld::NextStamp() {
    if (++stamp_ == 0) {
        for (Broad& broad : broad_) {
            broad.stamp = 0;
        }
        stamp_ = 1;
    }
    return stamp_;
}

void PhysicsWorld::EnsureRanks() {
    const std::uint64_t version = scene_->StructureVersion();
    if (rankVersion_ == version) {
        return;
    }
    for (Body& body : bodies_) {
        body.rank = std::numeric_limits<std::uint32_t>::max();
    }
    std::uint32_t next = 0;
    const TypeInfo& colliderType = Collider::StaticType();
    scene_->Walk([&](GameObject* go) {
        for (const auto& component : go->Components()) {
            if (component->IsAlive() && component->GetType().IsA(colliderType)) {
                auto* collider = static_cast<Collider*>(component.get());
                if (collider->world_ == this) {
                    bodies_[collider->body_].rank = next++;
                }
            }
        }
        return true;
    });
    rankVersion_ = version;
}

void PhysicsWorld::ComputePath(std::uint32_t id) {
    PathKey& key = paths_[id];
    key.path.clear();
    const Collider* collider = bodies_[id].collider;
    const GameObject* go = collider->gameObject();
    const auto& components = go->Components();
    std::uint32_t componentIndex = 0;
    while (componentIndex < components.size() && components[componentIndex].get() != collider) {
        ++componentIndex;
    }
    // Sibling indices plus one, then 0 and the component index: an object's own colliders (0, ...) sort
    // before anything in its children (index + 1 >= 1), as pre-order requires.
    for (const GameObject* node = go; node != nullptr; node = node->Parent()) {
        key.path.push_back(static_cast<std::uint32_t>(node->transform()->GetSiblingIndex()) + 1);
    }
    std::reverse(key.path.begin(), key.path.end());
    key.path.push_back(0);
    key.path.push_back(componentIndex);
    key.version = scene_->StructureVersion();
}

void PhysicsWorld::SortByHierarchy(std::vector<std::uint32_t>& ids) {
    const std::uint64_t version = scene_->StructureVersion();
    if (rankVersion_ != version) {
        // After a change, work out the paths of just these colliders (each costs a scan of its siblings),
        // until that has cost about as much as one walk over the scene would; then walk once for everybody.
        if (pathBudgetVersion_ != version) {
            pathBudgetVersion_ = version;
            pathBudget_ = std::max<std::size_t>(64, count_ / 8);
        }
        std::size_t stale = 0;
        for (std::uint32_t id : ids) {
            stale += paths_[id].version != version ? 1 : 0;
        }
        if (stale <= pathBudget_) {
            pathBudget_ -= stale;
            for (std::uint32_t id : ids) {
                if (paths_[id].version != version) {
                    ComputePath(id);
                }
            }
            std::sort(ids.begin(), ids.end(), [this](std::uint32_t a, std::uint32_t b) {
                const auto& pa = paths_[a].path;
                const auto& pb = paths_[b].path;
                return pa != pb ? pa < pb : a < b;
            });
            return;
        }
        EnsureRanks();
    }
    std::sort(ids.begin(), ids.end(), [this](std::uint32_t a, std::uint32_t b) {
        const std::uint32_t ra = bodies_[a].rank;
        const std::uint32_t rb = bodies_[b].rank;
        return ra != rb ? ra < rb : a < b;
    });
}

bool PhysicsWorld::Reportable(const Body& body) {
    return body.collider != nullptr && body.collider->IsActiveAndEnabled();
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius) {
    std::vector<Collider*> out;
    OverlapSphere(center, radius, out);
    return out;
}

void PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out) {
    out.clear();
    if (!(radius >= 0.0f) || !std::isfinite(radius) || !Finite(center)) {
        return;
    }
    CatchUp();
    if (count_ == 0) {
        return;
    }
    const std::uint32_t stamp = NextStamp();
    std::vector<std::uint32_t>& hits = hits_;
    hits.clear();
    // Bounds first (cheap, and in the bucket already), then the stamp that keeps a collider spanning several
    // cells to one test, then the exact shape.
    auto consider = [&](std::uint32_t id, const Aabb& bounds) {
        if (!SphereTouchesBox(bounds, center, radius)) {
            return;
        }
        Broad& broad = broad_[id];
        if (broad.stamp == stamp) {
            return;
        }
        broad.stamp = stamp;
        const Body& body = bodies_[id];
        if (OverlapsSphere(body.shape, center, radius) && Reportable(body)) {
            hits.push_back(id);
        }
    };

    if (!grid_.Empty()) {
        CellRange range = grid_.RangeOf(Aabb{center - Vec3(radius), center + Vec3(radius)});
        range.min = glm::max(range.min, grid_.Occupied().min);
        range.max = glm::min(range.max, grid_.Occupied().max);
        if (range.Count() > count_) {
            // A sphere wider than the crowd: looking at every collider is cheaper than every cell.
            for (std::uint32_t id = 0; id < bodies_.size(); ++id) {
                if (bodies_[id].placement == Placement::kGrid) {
                    consider(id, broad_[id].bounds);
                }
            }
        } else if (range.Count() > 0) {
            for (int z = range.min.z; z <= range.max.z; ++z) {
                for (int y = range.min.y; y <= range.max.y; ++y) {
                    for (int x = range.min.x; x <= range.max.x; ++x) {
                        if (const auto* entries = grid_.Cell(x, y, z)) {
                            for (const GridEntry& entry : *entries) {
                                consider(entry.id, entry.bounds);
                            }
                        }
                    }
                }
            }
        }
    }
    for (std::uint32_t id : oversized_) {
        consider(id, broad_[id].bounds);
    }

    if (hits.size() > 1) {
        SortByHierarchy(hits);
    }
    out.reserve(hits.size());
    for (std::uint32_t id : hits) {
        out.push_back(bodies_[id].collider);
    }
}

void PhysicsWorld::TryRay(std::uint32_t id, Vec3 origin, Vec3 direction, float& bestDistance,
                          std::uint32_t& best, Vec3& bestNormal) {
    Body& body = bodies_[id];
    float distance = 0.0f;
    Vec3 normal(0.0f);
    if (!RaycastShape(body.shape, origin, direction, bestDistance, distance, normal) || !Reportable(body)) {
        return;
    }
    if (best != kNoBody && !(distance < bestDistance)) {
        // An exact tie: the earlier collider in hierarchy order wins, as in OverlapSphere.
        pair_.assign({best, id});
        SortByHierarchy(pair_);
        if (pair_.front() == best) {
            return;
        }
    }
    bestDistance = distance;
    best = id;
    bestNormal = normal;
}

void PhysicsWorld::RaycastGrid(Vec3 origin, Vec3 direction, float& bestDistance, std::uint32_t& best,
                               Vec3& bestNormal, std::uint32_t stamp) {
    if (grid_.Empty()) {
        return;
    }
    const CellRange& occupied = grid_.Occupied();
    const float cellSize = grid_.CellSize();
    const Vec3 lo = gridBounds_.min;
    const Vec3 hi = gridBounds_.max;

    // Clip the ray to the space the grid's colliders have occupied; outside it there is nothing to find.
    float t0 = 0.0f;
    float t1 = bestDistance;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(direction[axis]) < 1e-12f) {
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) {
                return;
            }
            continue;
        }
        float ta = (lo[axis] - origin[axis]) / direction[axis];
        float tb = (hi[axis] - origin[axis]) / direction[axis];
        if (ta > tb) {
            std::swap(ta, tb);
        }
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) {
            return;
        }
    }

    // Bounds first: a miss there stays a miss for the rest of the walk, since the best distance only shrinks.
    auto visit = [&](std::uint32_t id, const Aabb& bounds) {
        if (!RayTouchesBox(bounds, origin, direction, bestDistance)) {
            return;
        }
        Broad& broad = broad_[id];
        if (broad.stamp != stamp) {
            broad.stamp = stamp;
            TryRay(id, origin, direction, bestDistance, best, bestNormal);
        }
    };

    // Cells the walk would cross at most; when that is more than there are colliders, test them all instead.
    double crossings = 3.0;
    for (int axis = 0; axis < 3; ++axis) {
        crossings += static_cast<double>(t1 - t0) * std::fabs(direction[axis]) / cellSize;
    }
    if (crossings > static_cast<double>(count_)) {
        for (std::uint32_t id = 0; id < bodies_.size(); ++id) {
            if (bodies_[id].placement == Placement::kGrid) {
                visit(id, broad_[id].bounds);
            }
        }
        return;
    }

    // Walk the cells along the ray (Amanatides & Woo), nearest first, and stop once the best hit lies before
    // the next cell: anything entered later was already met in an earlier cell its bounds reach into.
    const Vec3 start = origin + direction * t0;
    glm::ivec3 cell;
    glm::ivec3 step(0);
    Vec3 tMax(INFINITY);
    Vec3 tDelta(INFINITY);
    for (int axis = 0; axis < 3; ++axis) {
        cell[axis] = std::clamp(grid_.CoordOf(start[axis]), occupied.min[axis], occupied.max[axis]);
        if (direction[axis] > 1e-12f) {
            step[axis] = 1;
            tMax[axis] =
                ((static_cast<float>(cell[axis]) + 1.0f) * cellSize - origin[axis]) / direction[axis];
            tDelta[axis] = cellSize / direction[axis];
        } else if (direction[axis] < -1e-12f) {
            step[axis] = -1;
            tMax[axis] = (static_cast<float>(cell[axis]) * cellSize - origin[axis]) / direction[axis];
            tDelta[axis] = -cellSize / direction[axis];
        }
    }
    const auto maxSteps = static_cast<std::int64_t>(crossings) + 3;
    for (std::int64_t i = 0; i < maxSteps; ++i) {
        if (const auto* entries = grid_.Cell(cell.x, cell.y, cell.z)) {
            for (const GridEntry& entry : *entries) {
                visit(entry.id, entry.bounds);
            }
        }
        int axis = 0;
        if (tMax.y < tMax[axis]) {
            axis = 1;
        }
        if (tMax.z < tMax[axis]) {
            axis = 2;
        }
        const float next = tMax[axis];
        if ((best != kNoBody && bestDistance <= next) || next > t1) {
            break;
        }
        cell[axis] += step[axis];
        if (cell[axis] < occupied.min[axis] || cell[axis] > occupied.max[axis]) {
            break;
        }
        tMax[axis] += tDelta[axis];
    }
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) {
    const float length = glm::length(ray.direction);
    if (!(length > 0.0f) || !std::isfinite(length) || !(maxDistance >= 0.0f) || !Finite(ray.origin)) {
        return false;
    }
    const Vec3 direction = ray.direction / length;
    CatchUp();
    if (count_ == 0) {
        return false;
    }
    const std::uint32_t stamp = NextStamp();
    float bestDistance = maxDistance;
    std::uint32_t best = kNoBody;
    Vec3 bestNormal(0.0f);
    for (std::uint32_t id : oversized_) {
        broad_[id].stamp = stamp;
        if (RayTouchesBox(broad_[id].bounds, ray.origin, direction, bestDistance)) {
            TryRay(id, ray.origin, direction, bestDistance, best, bestNormal);
        }
    }
    RaycastGrid(ray.origin, direction, bestDistance, best, bestNormal, stamp);
    if (best == kNoBody) {
        return false;
    }
    hit.point = ray.origin + direction * bestDistance;
    hit.normal = bestNormal;
    hit.distance = bestDistance;
    hit.collider = bodies_[best].collider;
    return true;
}

}  // namespace engine
