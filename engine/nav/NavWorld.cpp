#include "engine/nav/NavWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Prefetch.h"
#include "engine/core/Scene.h"
#include "engine/nav/FunnelWalk.h"
#include "engine/nav/NavFunnel.h"
#include "engine/nav/NavMath.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NearestNeighbours.h"

namespace engine {

using nav::Flat;
using nav::LengthSq2;

namespace {

// Worlds alive in the process, for tests.
std::size_t g_worldCount = 0;

// Agents nearer than this many neighbours only consider the closest ones.
constexpr std::size_t kMaxNeighbours = 16;
// An agent this close to the end of its path has arrived.
constexpr float kArrivalEpsilon = 0.01f;
// Corners closer than this are already reached.
constexpr float kCornerEpsilon = 1e-3f;
// The golden angle: successive spiral points never line up.
constexpr double kGoldenAngleDegrees = 137.50776405003785;
constexpr std::size_t kMaxCachedPaths = 64;

// Directions for pushing apart two agents standing on exactly the same point; the pair (i, j), i < j, uses
// one entry for i and its opposite for j, so the push is symmetric and the same on every run.
constexpr float kR = 0.70710678f;
const Vec2 kTieDirections[8] = {Vec2(1, 0),  Vec2(kR, kR),   Vec2(0, 1),  Vec2(-kR, kR),
                                Vec2(-1, 0), Vec2(-kR, -kR), Vec2(0, -1), Vec2(kR, -kR)};

// Two agents on one point are rare: out of line, so the loops branch past it instead of working it out for
// every neighbour and throwing it away.
#if defined(__GNUC__) || defined(__clang__)
__attribute__((noinline, cold))
#endif
Vec2 TieDirection(std::uint32_t self, std::uint32_t other) {
    const std::uint32_t lo = std::min(self, other);
    const std::uint32_t hi = std::max(self, other);
    const Vec2 d = kTieDirections[(lo * 5u + hi * 3u) & 7u];
    return self == lo ? d : -d;
}

// The corner an agent at `start` steers for: the first corner of its straightened path, or the goal when
// the path has none (`isEnd`). Looks at portals only up to that corner. False when the first corner lies at
// the agent's feet or on the goal, where the second corner decides (StraightenPortals with two corners).
bool SteeringCorner(Vec3 start, Vec3 goal, const NavPortal* portals, std::size_t count, Vec3& corner,
                    bool& isEnd) {
    nav::FunnelState funnel;
    funnel.Reset(start);
    const auto portal = [&](std::size_t i, Vec3& l, Vec3& r) {
        l = portals[i - 1].left;
        r = portals[i - 1].right;
    };
    Vec3 c;
    std::size_t index = 0;
    while (nav::AdvanceFunnel(funnel, count + 1, goal, portal, c, index)) {
        if (nav::SamePoint(Flat(c), Flat(start))) {
            continue;  // not a corner of the path
        }
        if (LengthSq2(Flat(c) - Flat(start)) < kCornerEpsilon * kCornerEpsilon) {
            return false;
        }
        if (nav::SamePoint(Flat(c), Flat(goal))) {
            if (index != count + 1) {
                return false;
            }
            // The apex moved onto the goal point itself (its last "portal"): nothing lies beyond it, so the
            // two-corner straightening would end with the goal alone. Most paths end this way.
            corner = goal;
            isEnd = true;
            return true;
        }
        corner = c;
        isEnd = false;
        return true;
    }
    corner = goal;
    isEnd = true;
    return true;
}

// The loops over agents read each agent's component, object and transform, scattered over the heap; in a
// large crowd they are not in the cache by the next loop. Each loop asks for what it reads a few agents ahead
// (only a hint: nothing is read through it, so it may point anywhere).
constexpr std::size_t kAhead = 6;

// A root that no component watches: its world pose is its local one, and reading it builds nothing
// (Transform::Position() then returns the local position, plus zero, without a matrix, when the pose is
// finite). The crowd reads and writes such a pose directly, sparing the hierarchy's lookups.
bool LocalPose(const GameObject* go, const Transform& t) {
    if (go == nullptr || go->Parent() != nullptr || go->HasTransformWatchers()) {
        return false;
    }
    const Quat q = t.LocalRotation();
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

Vec2 ClampLength(Vec2 v, float maxLength) {
    const float len2 = LengthSq2(v);
    if (len2 > maxLength * maxLength && len2 > 0.0f) {
        return v * (maxLength / std::sqrt(len2));
    }
    return v;
}

}  // namespace

NavWorld& NavWorld::For(Scene& scene) {
    return scene.Context().Get<NavWorld>();
}

NavWorld* NavWorld::Find(const Scene& scene) {
    return scene.Context().Find<NavWorld>();
}

std::size_t NavWorld::WorldCount() {
    return g_worldCount;
}

NavWorld::NavWorld(Scene& scene) : scene_(&scene) {
    ++g_worldCount;
}

void NavWorld::StepScene(Scene& scene, float dt) {
    if (NavWorld* world = Find(scene)) {
        world->Step(dt);
    }
}

NavWorld::~NavWorld() {
    --g_worldCount;
}

void NavWorld::DropIfUnused() {
    if (!sources_.empty() || !surfaces_.empty() || liveAgents_ != 0) {
        return;
    }
    if (stepping_) {
        dropAfterStep_ = true;
        return;
    }
    scene_->Context().Drop<NavWorld>();  // destroys this
}

void NavWorld::SetMesh(std::shared_ptr<const NavMesh> mesh) {
    mesh_ = std::move(mesh);
    ++meshVersion_;
    pathCache_.clear();
}

// ---------------------------------------------------------------------------------------------------------
// Registration

void NavWorld::AddSource(NavMeshSource* source) {
    sources_.push_back(source);
    ++sourcesVersion_;
}

void NavWorld::RemoveSource(NavMeshSource* source) {
    // The build orders sources by the hierarchy, so their order here does not matter: swap-and-pop keeps the
    // teardown of a large board linear.
    auto it = std::find(sources_.begin(), sources_.end(), source);
    if (it != sources_.end()) {
        *it = sources_.back();
        sources_.pop_back();
    }
    ++sourcesVersion_;
    orderedSources_.clear();
    orderedSourcesVersion_ = ~0ull;
    activeSources_.clear();
    DropIfUnused();
}

void NavWorld::AddSurface(NavSurface* surface) {
    surfaces_.push_back(surface);
    surfaceBuilds_.push_back(0);
}

void NavWorld::RemoveSurface(NavSurface* surface) {
    for (std::size_t i = 0; i < surfaces_.size(); ++i) {
        if (surfaces_[i] == surface) {
            surfaces_.erase(surfaces_.begin() + static_cast<std::ptrdiff_t>(i));
            surfaceBuilds_.erase(surfaceBuilds_.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    // Fall back to the surface built most recently among those left.
    std::size_t best = surfaces_.size();
    for (std::size_t i = 0; i < surfaces_.size(); ++i) {
        if (surfaceBuilds_[i] != 0 &&
            (best == surfaces_.size() || surfaceBuilds_[i] > surfaceBuilds_[best])) {
            best = i;
        }
    }
    std::shared_ptr<const NavMesh> next = best < surfaces_.size() ? surfaces_[best]->Mesh() : nullptr;
    if (next != mesh_) {
        SetMesh(std::move(next));
    }
    DropIfUnused();
}

void NavWorld::SurfaceBuilt(NavSurface* surface, std::shared_ptr<const NavMesh> mesh) {
    for (std::size_t i = 0; i < surfaces_.size(); ++i) {
        if (surfaces_[i] == surface) {
            surfaceBuilds_[i] = ++buildSequence_;
        }
    }
    SetMesh(std::move(mesh));
}

void NavWorld::AddAgent(NavMeshAgent* agent) {
    agent->worldSlot_ = static_cast<std::uint32_t>(agents_.size());
    agents_.push_back(agent);
    ++liveAgents_;
}

void NavWorld::RemoveAgent(NavMeshAgent* agent) {
    // Its slot, kept up to date when the list is compacted, spares a search through thousands of agents.
    const std::size_t slot = agent->worldSlot_;
    if (slot < agents_.size() && agents_[slot] == agent) {
        agents_[slot] = nullptr;
        --liveAgents_;
    } else {
        for (NavMeshAgent*& a : agents_) {
            if (a == agent) {
                a = nullptr;
                --liveAgents_;
                break;
            }
        }
    }
    DropIfUnused();
}

std::vector<NavMeshAgent*> NavWorld::Agents() const {
    std::vector<NavMeshAgent*> out;
    out.reserve(liveAgents_);
    for (NavMeshAgent* a : agents_) {
        if (a != nullptr) {
            out.push_back(a);
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// Sources in hierarchy order

const std::vector<NavMeshSource*>& NavWorld::ActiveSources(const GameObject* root) {
    const std::uint64_t structure = scene_->StructureVersion();
    if (orderedStructure_ != structure || orderedSourcesVersion_ != sourcesVersion_) {
        orderedSources_ = sources_;
        sourceOrder_.Sort(*scene_, orderedSources_);
        orderedStructure_ = structure;
        orderedSourcesVersion_ = sourcesVersion_;
    }
    activeSources_.clear();
    for (NavMeshSource* s : orderedSources_) {
        if (!s->IsAlive() || !s->Enabled()) {
            continue;
        }
        bool active = true;
        bool under = root == nullptr;
        for (const GameObject* go = s->gameObject(); go != nullptr; go = go->Parent()) {
            if (!go->ActiveSelf()) {
                active = false;
                break;
            }
            under = under || go == root;
        }
        if (active && under) {
            activeSources_.push_back(s);
        }
    }
    return activeSources_;
}

// ---------------------------------------------------------------------------------------------------------
// Agent services

void NavWorld::Place(NavMeshAgent& agent, Vec3 position, bool spawn) {
    if (!mesh_) {
        return;
    }
    if (!nav::IsFinite(position)) {
        position = agent.placed_ ? agent.location_.position : Vec3(0.0f);
    }
    NavPoint at = mesh_->ClosestPoint(position);
    if (!at.Valid()) {
        agent.placed_ = false;
        agent.location_ = NavPoint{};
        return;
    }
    if (spawn) {
        std::uint32_t index = 0;
        bool found = false;
        for (SpawnSpot& spot : spawnSpots_) {
            const Vec3 d = spot.origin - at.position;
            if (d.x * d.x + d.y * d.y + d.z * d.z <= 1e-6f &&
                time_ - spot.lastTime <= settings_.spawnWindow) {
                index = spot.count++;
                spot.lastTime = time_;
                found = true;
                break;
            }
        }
        if (!found) {
            spawnSpots_.push_back(SpawnSpot{at.position, 1, time_});
        }
        if (index > 0) {
            const float r =
                settings_.spawnSpacing * std::max(agent.radius, 0.0f) * std::sqrt(static_cast<float>(index));
            double s = 0.0;
            double c = 1.0;
            nav::SinCosDegrees(kGoldenAngleDegrees * index, s, c);
            const Vec3 target =
                at.position + Vec3(r * static_cast<float>(c), 0.0f, r * static_cast<float>(s));
            at = mesh_->MoveAlongSurface(at, target);
        }
        agent.spawned_ = true;
    }
    agent.location_ = at;
    agent.stall_.Restart();
    agent.placed_ = true;
    agent.meshVersion_ = meshVersion_;
    agent.steering_ = Vec2(0.0f);
    Transform* t = agent.transform_;
    t->SetPosition(at.position);
    agent.written_ = t->Position();
}

void NavWorld::Sync(NavMeshAgent& agent) {
    if (!mesh_) {
        return;
    }
    Transform* t = agent.transform_;
    bool replan = agent.pendingPlan_;
    if (!agent.placed_) {
        Place(agent, t->Position(), !agent.spawned_);
        replan = replan || agent.hasPath_;
    } else if (agent.meshVersion_ != meshVersion_ ||
               !(LocalPose(agent.gameObject(), *t) ? t->LocalPosition() == agent.written_
                                                   : t->Position() == agent.written_)) {
        // A new surface, or the object was moved from outside: continue from where the object is. (A local
        // pose's position is Position() but for the sign of a zero, which == ignores.)
        Place(agent, t->Position(), false);
        replan = replan || agent.hasPath_;
    }
    if (replan && agent.placed_) {
        Plan(agent);
    }
}

bool NavWorld::Plan(NavMeshAgent& agent) {
    agent.pendingPlan_ = false;
    agent.hasPath_ = false;
    agent.corridor_.clear();
    agent.portals_.clear();
    agent.corridorFirst_ = 0;
    if (!agent.hasDestination_) {
        return false;
    }
    if (!mesh_ || !agent.placed_) {
        agent.pendingPlan_ = true;
        return false;
    }
    const std::uint32_t island = mesh_->GetPolygon(agent.location_.polygon).island;
    const NavPoint goal = mesh_->ClosestPoint(agent.destination_, island);
    if (!goal.Valid()) {
        return false;
    }
    const std::uint32_t start = agent.location_.polygon;
    for (const CachedPath& c : pathCache_) {
        if (c.start == start && c.goal == goal.polygon && c.goalPosition == goal.position) {
            agent.corridor_ = c.corridor;
            break;
        }
    }
    if (agent.corridor_.empty()) {
        if (!pathfinder_.FindCorridor(*mesh_, agent.location_, goal, agent.corridor_)) {
            return false;
        }
        if (pathCache_.size() < kMaxCachedPaths) {
            pathCache_.push_back(CachedPath{start, goal.polygon, goal.position, agent.corridor_});
        }
    }
    agent.pathEnd_ = goal.position;
    agent.hasPath_ = true;
    RebuildPortals(agent);
    return true;
}

void NavWorld::RebuildPortals(NavMeshAgent& agent) const {
    const std::vector<std::uint32_t>& c = agent.corridor_;
    agent.portals_.resize(c.empty() ? 0 : c.size() - 1);
    agent.portalRadius_ = agent.radius;
    for (std::size_t k = 0; k + 1 < c.size(); ++k) {
        CorridorPortal(*mesh_, c[k], c[k + 1], agent.radius, agent.portals_[k]);
    }
}

float NavWorld::Remaining(const NavMeshAgent& agent, std::vector<Vec3>* corners) const {
    if (!agent.hasPath_ || !mesh_ || agent.meshVersion_ != meshVersion_ || agent.corridor_.empty()) {
        if (corners != nullptr) {
            corners->clear();
        }
        return 0.0f;
    }
    std::vector<Vec3> local;
    std::vector<Vec3>& out = corners != nullptr ? *corners : local;
    const std::size_t portals = agent.portals_.size() - agent.corridorFirst_;
    StraightenPortals(agent.location_.position, agent.pathEnd_, agent.portals_.data() + agent.corridorFirst_,
                      portals, portals + 2, out);
    float total = 0.0f;
    Vec3 from = agent.location_.position;
    for (const Vec3& c : out) {
        total += glm::length(c - from);
        from = c;
    }
    return total;
}

NavPoint NavWorld::SamplePosition(Vec3 point) const {
    return mesh_ ? mesh_->ClosestPoint(point) : NavPoint{};
}

bool NavWorld::CalculatePath(Vec3 from, Vec3 to, std::vector<Vec3>& corners, float clearance) {
    corners.clear();
    if (!mesh_) {
        return false;
    }
    const NavPoint start = mesh_->ClosestPoint(from);
    if (!start.Valid()) {
        return false;
    }
    const NavPoint goal = mesh_->ClosestPoint(to, mesh_->GetPolygon(start.polygon).island);
    std::vector<std::uint32_t> corridor;
    if (!pathfinder_.FindCorridor(*mesh_, start, goal, corridor)) {
        return false;
    }
    StraightenCorridor(*mesh_, start.position, goal.position, corridor.data(), corridor.size(), clearance,
                       corridor.size() + 2, corners);
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// The crowd step

void NavWorld::Step(float dt) {
    if (!(dt > 0.0f)) {
        dt = 0.0f;
    }
    dt = std::min(dt, std::max(settings_.maxStep, 0.0f));
    stepping_ = true;
    std::size_t kept = 0;
    for (NavMeshAgent* a : agents_) {
        if (a != nullptr) {
            a->worldSlot_ = static_cast<std::uint32_t>(kept);
            agents_[kept++] = a;
        }
    }
    agents_.resize(kept);
    time_ += dt;
    // Whether an agent takes part is decided once per step, here. Index loops: a transform watcher may add
    // agents while we place them.
    active_.assign(agents_.size(), 0);
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        if (active_.size() < agents_.size()) {
            active_.resize(agents_.size(), 0);
        }
        PrefetchAhead(i);
        NavMeshAgent* a = agents_[i];
        if (a != nullptr && ActiveAndEnabled(*a)) {
            active_[i] = 1;
            Sync(*a);
            if (agents_[i] == a) {
                a->stepStart_ = a->location_.position;
            }
        }
    }
    if (mesh_ && dt > 0.0f) {
        const float sub = std::max(settings_.maxSubstep, 1e-3f);
        const int parts = std::max(1, static_cast<int>(std::ceil(dt / sub - 1e-4f)));
        const float h = dt / static_cast<float>(parts);
        for (int k = 0; k < parts; ++k) {
            Simulate(h);
        }
    }
    // Agents a watcher adds while positions are written are written from the next step on.
    for (std::size_t i = 0; i < active_.size(); ++i) {
        PrefetchAhead(i);
        NavMeshAgent* a = agents_[i];
        if (a != nullptr && active_[i] != 0 && a->placed_ && a->IsAlive()) {
            WriteTransform(*a, dt);
        }
    }
    pathCache_.clear();
    spawnSpots_.erase(
        std::remove_if(spawnSpots_.begin(), spawnSpots_.end(),
                       [&](const SpawnSpot& s) { return time_ - s.lastTime > settings_.spawnWindow; }),
        spawnSpots_.end());
    stepping_ = false;
    if (dropAfterStep_) {
        dropAfterStep_ = false;
        DropIfUnused();  // may destroy this; nothing may follow
    }
}

bool NavWorld::ActiveAndEnabled(const NavMeshAgent& agent) {
    // Component::IsActiveAndEnabled, with a root's activity read at once instead of walking the hierarchy.
    const GameObject* go = agent.gameObject();
    if (!agent.IsAlive() || !agent.Enabled() || go == nullptr) {
        return false;
    }
    return go->Parent() == nullptr ? go->ActiveSelf() : go->ActiveInHierarchy();
}

void NavWorld::PrefetchAhead(std::size_t i) const {
    // Two loads deep: the agent, then its object and transform (the agent keeps where its transform is),
    // asked for when the agent has had time to arrive.
    if (i + 2 * kAhead < agents_.size()) {
        PrefetchObject(agents_[i + 2 * kAhead]);
    }
    if (i + kAhead < agents_.size()) {
        if (const NavMeshAgent* a = agents_[i + kAhead]) {
            PrefetchObject(a->gameObject());
            PrefetchObject(a->transform_);
        }
    }
}

void NavWorld::WriteTransform(NavMeshAgent& agent, float dt) {
    Transform* t = agent.transform_;
    const Vec3 p = agent.location_.position;
    if (!(p == agent.written_)) {
        if (LocalPose(agent.gameObject(), *t) && nav::IsFinite(p)) {
            // What SetPosition and Position() do for such a pose.
            t->SetLocalPosition(p);
            agent.written_ = p + Vec3(0.0f);
        } else {
            t->SetPosition(p);
            agent.written_ = t->Position();
        }
    }
    if (!(dt > 0.0f)) {
        return;
    }
    agent.velocity_ = (p - agent.stepStart_) / dt;
    if (!(agent.angularSpeed > 0.0f)) {
        return;
    }
    const Vec2 v = Flat(agent.velocity_);
    const float v2 = LengthSq2(v);
    if (!(v2 > 1e-6f)) {
        return;
    }
    const Vec2 want = v / std::sqrt(v2);
    const bool local = LocalPose(agent.gameObject(), *t);
    // Forward() is Rotation() * +z, and a local pose's Rotation() is its local rotation.
    const Vec3 f3 = local ? t->LocalRotation() * Vec3(0, 0, 1) : t->Forward();
    Vec2 face = Flat(f3);
    const float f2 = LengthSq2(face);
    face = f2 > 1e-8f ? face / std::sqrt(f2) : want;
    const float facing = face.x * want.x + face.y * want.y;
    if (f2 > 1e-8f && facing > 0.99999f) {
        return;  // already facing the way it walks (within a quarter degree)
    }
    const float maxTurn = std::min(agent.angularSpeed * dt, 180.0f);
    if (maxTurn != turnDegrees_) {
        double s = 0.0;
        double c = 1.0;
        nav::SinCosDegrees(maxTurn, s, c);
        turnDegrees_ = maxTurn;
        turnSin_ = static_cast<float>(s);
        turnCos_ = static_cast<float>(c);
    }
    Vec2 next = want;
    if (facing < turnCos_) {
        // Turn towards the walking direction by the most this step allows (left is (-z, x)).
        const Vec2 left(-face.y, face.x);
        const float sign = nav::Cross2(Vec2(0.0f), face, want) >= 0.0f ? 1.0f : -1.0f;
        next = face * turnCos_ + left * (sign * turnSin_);
    }
    // Turning leaves the position as it is, so `written_` stays true.
    const Quat rotation = nav::LookRotationFlat(next.x, next.y);
    if (local) {
        t->SetLocalRotation(rotation);  // what SetRotation does without a parent
    } else {
        t->SetRotation(rotation);
    }
}

void NavWorld::Simulate(float h) {
    const NavMesh& mesh = *mesh_;
    // Sized for every agent once, then filled in place (no capacity check per agent).
    if (walkers_.size() < active_.size()) {
        walkers_.resize(active_.size());
        gridPositions_.resize(active_.size());
        gridRadii_.resize(active_.size());
    }
    std::size_t n = 0;
    float maxRadius = 0.0f;
    for (std::size_t slot = 0; slot < active_.size(); ++slot) {
        if (slot + kAhead < active_.size()) {
            PrefetchObject(agents_[slot + kAhead]);
        }
        NavMeshAgent* a = agents_[slot];
        if (a == nullptr || active_[slot] == 0 || !a->placed_ || a->meshVersion_ != meshVersion_ ||
            !a->IsAlive()) {
            continue;
        }
        const float r = std::isfinite(a->radius) ? std::max(a->radius, 0.0f) : 0.0f;
        maxRadius = std::max(maxRadius, r);
        const Vec2 p = Flat(a->location_.position);
        Walker& w = walkers_[n];
        w.agent = a;
        w.location = a->location_.position;
        w.pathEnd = a->pathEnd_;
        w.speed = std::isfinite(a->speed) ? std::max(a->speed, 0.0f) : 0.0f;
        w.accel = std::isfinite(a->acceleration) ? std::max(a->acceleration, 0.0f) : 0.0f;
        w.stop = std::isfinite(a->stoppingDistance) ? std::max(a->stoppingDistance, 0.0f) : 0.0f;
        w.steering = a->steering_;
        w.follows = a->hasPath_ && !a->corridor_.empty();
        w.passing = a->stall_.Passing();
        w.arrived = false;
        w.portals = nullptr;
        w.corridor = a->corridor_.data() + a->corridorFirst_;
        w.portalCount = 0;
        if (w.follows) {
            if (a->portalRadius_ != a->radius) {
                RebuildPortals(*a);
            }
            w.portals = a->portals_.data() + a->corridorFirst_;
            w.portalCount = static_cast<std::uint32_t>(a->portals_.size() - a->corridorFirst_);
        }
        gridPositions_[n] = p;
        gridRadii_[n] = r;
        ++n;
    }
    if (n == 0) {
        return;
    }
    candidates_.resize(n);
    displacements_.resize(n);
    const float sepFactor = std::max(settings_.separationRange, 1.0f);
    grid_.Build(gridPositions_.data(), gridRadii_.data(), n, std::max(2.0f * maxRadius * sepFactor, 1e-3f));

    // Neighbours within separation range, nearest kMaxNeighbours at most, in index order, in a fixed row of
    // kMaxNeighbours per agent. Candidates are (distance², index) packed into one key: distances are never
    // negative, so the keys order like the pairs and the nearest ones are the same whatever order the grid
    // visits them in. Agents are queried cell by cell, so neighbouring queries share what they read.
    neighbourCount_.assign(n, 0);
    neighbours_.resize(n * kMaxNeighbours);
    nearDistance_.resize(n);
    nearIndex_.resize(n);
    selectedScratch_.resize(kMaxNeighbours + 1);
    for (std::size_t order = 0; order < n; ++order) {
        const std::uint32_t i = grid_.InCellOrder(order);
        const Vec2 p = gridPositions_[i];
        const float ri = gridRadii_[i];
        // Every candidate is written and only those in range are kept (no branch to mispredict in a crowd).
        std::uint32_t* nearDistance = nearDistance_.data();
        std::uint32_t* nearIndex = nearIndex_.data();
        std::size_t found = 0;
        grid_.ForNear(p, [&](std::uint32_t j, Vec2 pj, float rj) {
            const float range = (ri + rj) * sepFactor;
            const float d2 = LengthSq2(pj - p);
            std::uint32_t bits = 0;
            std::memcpy(&bits, &d2, sizeof bits);
            nearDistance[found] = bits;
            nearIndex[found] = j;
            found += static_cast<std::size_t>((d2 < range * range) & (j != i));
        });
        std::uint32_t* row = neighbours_.data() + static_cast<std::size_t>(i) * kMaxNeighbours;
        neighbourCount_[i] = static_cast<std::uint8_t>(nav::NearestInIndexOrder(
            nearDistance, nearIndex, found, kMaxNeighbours, selectedScratch_.data(), row));
    }

    // Steering: follow the path, keep apart, change velocity within the acceleration.
    for (std::uint32_t i = 0; i < n; ++i) {
        if (i + kAhead < n) {
            Prefetch(walkers_[i + kAhead].portals);
        }
        Walker& w = walkers_[i];
        const Vec2 position = gridPositions_[i];
        const float radius = gridRadii_[i];
        const float speed = w.speed;
        const float accel = w.accel;
        Vec2 desired(0.0f);
        if (w.follows) {
            const std::size_t portals = w.portalCount;
            const NavPortal* rest = w.portals;
            Vec3 corner;
            bool isEnd = false;
            if (!SteeringCorner(w.location, w.pathEnd, rest, portals, corner, isEnd)) {
                const bool reachesEnd = StraightenPortals(w.location, w.pathEnd, rest, portals, 2, corners_);
                std::size_t idx = 0;
                if (corners_.size() > 1 &&
                    LengthSq2(Flat(corners_[0]) - position) < kCornerEpsilon * kCornerEpsilon) {
                    idx = 1;
                }
                isEnd = reachesEnd && idx + 1 == corners_.size();
                corner = corners_[idx];
            }
            const Vec2 to = Flat(corner) - position;
            const float dist = std::sqrt(LengthSq2(to));
            const float stop = w.stop;
            if (isEnd && dist <= std::max(stop, kArrivalEpsilon)) {
                // Arrived: stand still rather than coast past the end.
                w.arrived = true;
                w.steering = Vec2(0.0f);
            } else if (dist > 0.0f) {
                float want = speed;
                if (isEnd) {
                    // Brake for the end so the agent stops there instead of circling it.
                    const float brake =
                        std::max(radius, accel > 0.0f ? speed * speed / (2.0f * accel) : 0.0f);
                    const float left = std::max(dist - stop, 0.0f);
                    if (brake > 0.0f) {
                        want = speed * std::min(1.0f, left / brake);
                    }
                    want = std::min(want, left / h);
                }
                desired = to * (want / dist);
            }
        }
        // An agent held where it stands walks through the others; they still keep apart from it.
        if (w.passing) {
            neighbourCount_[i] = 0;
        }
        // Separation from neighbours within range, stronger the closer they are.
        Vec2 push(0.0f);
        const std::uint32_t* row = neighbours_.data() + static_cast<std::size_t>(i) * kMaxNeighbours;
        for (std::uint32_t k = 0; k < neighbourCount_[i]; ++k) {
            const std::uint32_t j = row[k];
            const Vec2 d = position - gridPositions_[j];
            const float range = (radius + gridRadii_[j]) * sepFactor;
            // The search kept only neighbours within range, by the same distance (its bits do not depend on
            // which of the two is subtracted) and the same range, so none is out of range here.
            const float dist = std::sqrt(LengthSq2(d));
            const Vec2 dir = dist > 1e-6f ? d / dist : TieDirection(i, j);
            push += dir * ((range - dist) / range);
        }
        desired += push * (speed * settings_.separationWeight);
        desired = ClampLength(desired, speed);
        w.steering += ClampLength(desired - w.steering, accel * h);
        if (!std::isfinite(w.steering.x) || !std::isfinite(w.steering.y)) {
            w.steering = Vec2(0.0f);
        }
        candidates_[i] = position + w.steering * h;
    }

    // Push overlapping agents apart (each takes half of the overlap), a few passes.
    for (int pass = 0; pass < settings_.collisionIterations; ++pass) {
        for (std::uint32_t i = 0; i < n; ++i) {
            const Vec2 ci = candidates_[i];
            const float ri = gridRadii_[i];
            const std::uint32_t* row = neighbours_.data() + static_cast<std::size_t>(i) * kMaxNeighbours;
            Vec2 disp(0.0f);
            for (std::uint32_t k = 0; k < neighbourCount_[i]; ++k) {
                const std::uint32_t j = row[k];
                const Vec2 d = ci - candidates_[j];
                const float reach = ri + gridRadii_[j];
                const float dist2 = LengthSq2(d);
                if (dist2 >= reach * reach) {
                    continue;
                }
                const float dist = std::sqrt(dist2);
                const Vec2 dir = dist > 1e-6f ? d / dist : TieDirection(i, j);
                disp += dir * ((reach - dist) * 0.5f);
            }
            displacements_[i] = ClampLength(disp, ri);
        }
        for (std::uint32_t i = 0; i < n; ++i) {
            candidates_[i] += displacements_[i];
        }
    }

    // Move on the surface and keep the corridor in step with the polygon reached.
    for (std::uint32_t i = 0; i < n; ++i) {
        if (i + 2 * kAhead < n) {
            PrefetchObject(walkers_[i + 2 * kAhead].agent);
        }
        if (i + kAhead < n) {
            Prefetch(walkers_[i + kAhead].corridor);
        }
        const Walker& w = walkers_[i];
        NavMeshAgent& a = *w.agent;
        a.steering_ = w.steering;
        if (w.arrived) {
            a.hasPath_ = false;
        }
        const Vec3 target(candidates_[i].x, a.location_.position.y, candidates_[i].y);
        a.location_ = mesh.MoveAlongSurface(a.location_, target);
        if (!a.hasPath_ || a.corridor_.empty()) {
            a.stall_.Restart();
            continue;
        }
        const float radius = gridRadii_[i];
        a.stall_.Update(a.location_.position, a.pathEnd_, a.corridor_.size() - a.corridorFirst_, radius, h,
                        settings_.stallTime, settings_.passDistance * radius);
        const std::uint32_t p = a.location_.polygon;
        std::vector<std::uint32_t>& c = a.corridor_;
        std::uint32_t first = a.corridorFirst_;
        if (c[first] == p) {
            continue;
        }
        // Reached a polygon further along: drop what lies behind.
        const std::uint32_t last =
            std::min<std::uint32_t>(first + 8, static_cast<std::uint32_t>(c.size()) - 1);
        std::uint32_t found = kNoPolygon;
        for (std::uint32_t k = first + 1; k <= last && found == kNoPolygon; ++k) {
            if (c[k] == p) {
                found = k;
            }
        }
        if (found != kNoPolygon) {
            a.corridorFirst_ = found;
            continue;
        }
        // Pushed off the corridor into a polygon beside it: rejoin at the furthest corridor polygon it
        // touches, so the agent does not walk back through the one it was pushed out of.
        for (std::uint32_t k = last + 1; k-- > first && found == kNoPolygon;) {
            if (mesh.EdgeTo(p, c[k]) != kNoPolygon) {
                found = k;
            }
        }
        if (found != kNoPolygon) {
            if (found > 0) {
                c[found - 1] = p;
                a.corridorFirst_ = found - 1;
            } else {
                c.insert(c.begin(), p);
                a.portals_.insert(a.portals_.begin(), NavPortal{});
                a.corridorFirst_ = 0;
            }
            CorridorPortal(mesh, p, c[a.corridorFirst_ + 1], a.radius, a.portals_[a.corridorFirst_]);
            continue;
        }
        Plan(a);
    }
}

}  // namespace engine
