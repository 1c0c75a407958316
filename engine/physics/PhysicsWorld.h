#pragma once
// The colliders of one Scene and the queries over them.
//
// Ownership: one world per Scene, held in the scene's context (Scene::Context), so it dies with the scene.
// Of() creates it on first use; it is dropped as soon as its last collider leaves, so no collider, hovered
// state or hierarchy rank carries over to the next level loaded into the scene. Queries through Find() or
// Physics:: never create a world.
//
// Order guarantee: OverlapSphere returns colliders in scene hierarchy order (roots in order, pre-order
// through the children; several colliders on one object in component order), whatever the grid, the
// registration order or the pointers. Raycast ties at exactly equal distance go to the earlier collider in
// that order.
//
// Cost: a moved collider is only marked (OnTransformChanged); the grid catches up before the next query, in
// O(moved). Queries cost O(cells touched + colliders in them). Ordering needs each result's place in the
// hierarchy, which is cached until the scene's structure changes (StructureVersion); after a change the
// results of the next queries get their place worked out one by one (a scan of each one's siblings), and once
// that has cost about as much as a walk over the whole scene, one walk ranks every collider for the rest of
// that version.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/gfx/Ray.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PointerEvents.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/UniformGrid.h"
#include "engine/physics/WorldShape.h"

namespace engine {

class Scene;

class PhysicsWorld {
  public:
    static constexpr float kDefaultCellSize = 4.0f;
    // A collider whose bounds span more cells than this is kept on a short list every query checks instead.
    static constexpr std::uint64_t kMaxCellsPerCollider = 64;

    // The scene's world, created when it has none.
    static PhysicsWorld& Of(Scene& scene);
    // The scene's world, or null when it has none (then it has no colliders either).
    static PhysicsWorld* Find(const Scene& scene);
    // How many worlds exist in the process (for tests and diagnostics).
    static std::size_t WorldCount();

    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld();

    Scene& GetScene() const { return *scene_; }
    std::size_t ColliderCount() const { return count_; }

    // Edge of a grid cell in world units (default 4). Must be finite and positive (std::invalid_argument
    // otherwise); changing it re-bins every collider before the next query.
    float CellSize() const { return grid_.CellSize(); }
    void SetCellSize(float size);

    // Every enabled collider on an object active in the hierarchy that overlaps the sphere (touching counts),
    // in hierarchy order. A negative or non-finite radius finds nothing.
    std::vector<Collider*> OverlapSphere(Vec3 center, float radius);
    // The same into `out` (cleared first), for callers that keep a buffer.
    void OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out);

    // The nearest enabled, active collider the ray enters within maxDistance. The direction need not be unit
    // length (a zero one finds nothing); rays starting inside a collider do not hit that collider.
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit);
    bool Raycast(const Ray& ray, RaycastHit& hit) {
        return Raycast(ray, std::numeric_limits<float>::infinity(), hit);
    }

    // The collider the pointer was over after the last ProcessPointerEvents; null when none.
    Collider* Hovered() const { return hovered_.Get(); }

  private:
    friend class Collider;
    friend void ProcessPointerEvents(Scene& scene, const Camera& camera, const PointerSample& pointer,
                                     bool blockedByUi);

    enum class Placement : std::uint8_t { kNone, kGrid, kOversized };
    // Aligned so the shape tests of a sphere or box read one cache line.
    struct alignas(64) Body {
        Collider* collider = nullptr;  // null: a free slot
        WorldShape shape;
        CellRange cells;
        // Hierarchy rank from the last walk over the scene (valid while rankVersion_ is current).
        std::uint32_t rank = 0;
        Placement placement = Placement::kNone;
        bool moved = false;
    };

    // A collider's hierarchy position worked out for it alone: sibling indices from the root, each plus one,
    // then 0 and its component index. Valid for one scene structure version.
    struct PathKey {
        std::uint64_t version = std::numeric_limits<std::uint64_t>::max();
        std::vector<std::uint32_t> path;
    };

    // What the candidate loops touch first, kept apart from Body so they stay in cache.
    struct Broad {
        Aabb bounds;
        std::uint32_t stamp = 0;
    };

    friend class SceneContext;
    explicit PhysicsWorld(Scene& scene);

    // Called by colliders on attach / detach / move.
    void Add(Collider& collider);
    static void Leave(Collider& collider);
    void Remove(Collider& collider);
    void MarkMoved(std::uint32_t id);

    void CatchUp();
    void Rebin(std::uint32_t id);
    void Unplace(Body& body, std::uint32_t id);
    std::uint32_t NextStamp();
    void EnsureRanks();
    // Sorts body ids into hierarchy order.
    void SortByHierarchy(std::vector<std::uint32_t>& ids);
    void ComputePath(std::uint32_t id);
    // True when `body` should be reported: a live, enabled collider on an active object.
    static bool Reportable(const Body& body);
    void RaycastGrid(Vec3 origin, Vec3 direction, float& bestDistance, std::uint32_t& best, Vec3& bestNormal,
                     std::uint32_t stamp);
    void TryRay(std::uint32_t id, Vec3 origin, Vec3 direction, float& bestDistance, std::uint32_t& best,
                Vec3& bestNormal);

    Scene* scene_;
    UniformGrid grid_;
    std::vector<Body> bodies_;
    std::vector<Broad> broad_;
    std::vector<PathKey> paths_;
    // Union of the bounds of every collider put in the grid since it was last empty (grow-only): rays are
    // clipped to it before walking the cells.
    Aabb gridBounds_;
    std::vector<std::uint32_t> hits_;
    std::vector<std::uint32_t> freeIds_;
    std::vector<std::uint32_t> moved_;
    std::vector<std::uint32_t> oversized_;
    std::size_t count_ = 0;
    std::uint32_t stamp_ = 0;
    std::uint64_t rankVersion_ = std::numeric_limits<std::uint64_t>::max();
    // Paths worked out since the structure last changed may cost up to this many before a full walk is
    // cheaper.
    std::uint64_t pathBudgetVersion_ = std::numeric_limits<std::uint64_t>::max();
    std::size_t pathBudget_ = 0;
    std::vector<std::uint32_t> pair_;
    WeakRef<Collider> hovered_;
};

}  // namespace engine
