#pragma once
// The navigation state of one scene: its sources, surfaces and agents, the mesh the agents walk on, and the
// crowd step. Held in the scene's context (Scene::Context), so it dies with the scene; created on first use
// and dropped when the last navigation component leaves, so nothing carries over to the next level loaded
// into the scene. Agents are stepped in the order
// they joined; every buffer is filled in that order, so a run is reproducible bit for bit.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/AgentGrid.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavPathfinder.h"
#include "engine/nav/NavSourceOrder.h"

namespace engine {

class Scene;
class GameObject;
class NavMeshAgent;
class NavMeshSource;
class NavSurface;

struct NavCrowdSettings {
    // Agents closer than separationRange × (sum of radii) steer away from each other, this strongly
    // (a fraction of their speed).
    float separationRange = 1.5f;
    float separationWeight = 0.5f;
    // Passes that push overlapping agents apart each step.
    int collisionIterations = 2;
    // An agent on a path that came no closer to its end (by its radius, or by a polygon) for stallTime
    // seconds walks through other agents until it has moved passDistance × radius (nav/StallWatch.h).
    float stallTime = 2.0f;
    float passDistance = 4.0f;
    // Seconds. A step longer than maxStep moves only maxStep (a hitch never throws agents across the
    // board; the frame loop's own cap, a third of a second, stays below it); a step is split into parts of
    // at most maxSubstep.
    float maxStep = 0.5f;
    float maxSubstep = 1.0f / 30.0f;
    // Agents placed at one point within spawnWindow seconds are spread on a spiral whose rings are
    // spawnSpacing × radius apart.
    float spawnSpacing = 0.5f;
    float spawnWindow = 1.0f;
};

class NavWorld {
  public:
    // The world of `scene`, created if it has none yet.
    static NavWorld& For(Scene& scene);
    // The world of `scene`, or null.
    static NavWorld* Find(const Scene& scene);
    // How many worlds exist (each belongs to a live scene); for tests.
    static std::size_t WorldCount();
    // For the frame loop's navigation phase: steps the scene's world if it has one.
    static void StepScene(Scene& scene, float dt);

    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;
    ~NavWorld();

    // Moves every active agent by `dt` seconds (0, negative and NaN move nothing).
    void Step(float dt);

    NavCrowdSettings& Settings() { return settings_; }
    // The mesh agents walk on (the surface built last that is still in the scene); null without one.
    const std::shared_ptr<const NavMesh>& Mesh() const { return mesh_; }
    // Bumped whenever Mesh() changes.
    std::uint64_t MeshVersion() const { return meshVersion_; }
    // Agents in the order they joined.
    std::vector<NavMeshAgent*> Agents() const;

    // The surface point nearest to `point` (invalid without a mesh).
    NavPoint SamplePosition(Vec3 point) const;
    // The straightened path between two points (the end moved to the nearest point reachable from the
    // start); false without a mesh.
    bool CalculatePath(Vec3 from, Vec3 to, std::vector<Vec3>& corners, float clearance = 0.0f);

    // Sources of the scene that are enabled and active in the hierarchy, in hierarchy order; only those at or
    // below `root` when it is given. The list is valid until the next call.
    const std::vector<NavMeshSource*>& ActiveSources(const GameObject* root);

    // Registration, by the components themselves. Removing the last member drops the world.
    void AddSource(NavMeshSource* source);
    void RemoveSource(NavMeshSource* source);
    void AddSurface(NavSurface* surface);
    void RemoveSurface(NavSurface* surface);
    void SurfaceBuilt(NavSurface* surface, std::shared_ptr<const NavMesh> mesh);
    void AddAgent(NavMeshAgent* agent);
    void RemoveAgent(NavMeshAgent* agent);

  private:
    friend class NavMeshAgent;
    friend class SceneContext;
    explicit NavWorld(Scene& scene);
    void DropIfUnused();
    void SetMesh(std::shared_ptr<const NavMesh> mesh);

    // Agent services.
    void Sync(NavMeshAgent& agent);
    void Place(NavMeshAgent& agent, Vec3 position, bool spawn);
    bool Plan(NavMeshAgent& agent);
    void RebuildPortals(NavMeshAgent& agent) const;
    void WriteTransform(NavMeshAgent& agent, float dt);
    void PrefetchAhead(std::size_t i) const;
    static bool ActiveAndEnabled(const NavMeshAgent& agent);
    float Remaining(const NavMeshAgent& agent, std::vector<Vec3>* corners) const;
    void Simulate(float h);

    struct SpawnSpot {
        Vec3 origin;
        std::uint32_t count;
        float lastTime;
    };
    struct CachedPath {
        std::uint32_t start;
        std::uint32_t goal;
        Vec3 goalPosition;
        std::vector<std::uint32_t> corridor;
    };
    // What the steering of one substep reads and writes of an agent, gathered once so that the loops over
    // the crowd read one compact array instead of every agent's component.
    struct Walker {
        NavMeshAgent* agent;
        Vec3 location;
        Vec3 pathEnd;
        const NavPortal* portals;       // the rest of the corridor's portals
        const std::uint32_t* corridor;  // the rest of the corridor, to load it ahead of the move
        std::uint32_t portalCount;
        float speed;
        float accel;
        float stop;
        Vec2 steering;
        bool follows;  // on a path with a corridor
        bool passing;
        bool arrived;  // arrived in this substep
    };

    Scene* scene_;
    NavCrowdSettings settings_;
    std::vector<NavMeshSource*> sources_;
    std::vector<NavSurface*> surfaces_;
    std::vector<std::uint64_t> surfaceBuilds_;  // build sequence of each surface (0 = not built)
    std::vector<NavMeshAgent*> agents_;         // null where an agent left; compacted at the next step
    std::size_t liveAgents_ = 0;
    std::shared_ptr<const NavMesh> mesh_;
    std::uint64_t meshVersion_ = 1;
    std::uint64_t buildSequence_ = 0;
    float time_ = 0.0f;
    // Sine and cosine of the last turn limit used (all agents of one speed share it).
    float turnDegrees_ = -1.0f;
    float turnSin_ = 0.0f;
    float turnCos_ = 1.0f;
    bool stepping_ = false;
    bool dropAfterStep_ = false;

    NavPathfinder pathfinder_;
    std::vector<CachedPath> pathCache_;
    std::vector<SpawnSpot> spawnSpots_;

    // Hierarchy order of the sources, kept while the scene's structure and the source list do not change.
    std::vector<NavMeshSource*> orderedSources_;
    NavSourceOrder sourceOrder_;
    std::uint64_t orderedStructure_ = ~0ull;
    std::uint64_t sourcesVersion_ = 0;
    std::uint64_t orderedSourcesVersion_ = ~0ull;
    std::vector<NavMeshSource*> activeSources_;

    // Step scratch.
    std::vector<std::uint8_t> active_;  // per agent slot: active and enabled when the step began
    std::vector<Walker> walkers_;
    std::vector<Vec2> gridPositions_;
    std::vector<float> gridRadii_;
    std::vector<Vec2> candidates_;     // where each agent would move, pushed apart in passes
    std::vector<Vec2> displacements_;  // the push of the current pass
    std::vector<std::uint8_t> neighbourCount_;
    std::vector<std::uint32_t> neighbours_;    // kMaxNeighbours per agent
    std::vector<std::uint32_t> nearDistance_;  // bits of the distance² of each candidate (never negative)
    std::vector<std::uint32_t> nearIndex_;
    std::vector<std::uint32_t> selectedScratch_;
    std::vector<Vec3> corners_;
    nav::AgentGrid grid_;
};

}  // namespace engine
