#pragma once
// Moves its object over the scene's walkable surface to a destination: plans a corridor of polygons (A*),
// follows the corners of its straightened path with `speed` and `acceleration`, keeps apart from nearby
// agents and never leaves the surface. The scene's NavWorld moves every agent once per frame (navigation
// phase); the agent writes its object's world position (and, with angularSpeed > 0, its facing).
//
// An agent takes its place on the surface when it first plans or steps: the nearest surface point to its
// object. Agents placed at the same point within a short time (a crowd sent from one cell) are spread on a
// small spiral so they can separate. Moving the object from outside (a teleport) is noticed and the agent
// continues from there; so an agent should not be the child of an object that moves, or it re-plans every
// frame.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavFunnel.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/StallWatch.h"

namespace engine {

class NavWorld;

class NavMeshAgent : public Component {
    ENGINE_OBJECT(NavMeshAgent, Component)

  public:
    // World units per second; the top walking speed.
    float speed = 3.5f;
    // World units per second squared; how fast the velocity may change.
    float acceleration = 8.0f;
    // Degrees per second the facing turns towards the walking direction; 0 leaves the rotation alone.
    float angularSpeed = 360.0f;
    // World units; used for keeping apart from other agents and for the distance kept from walls at corners.
    float radius = 0.3f;
    // World units; the agent stops this far from the end of its path.
    float stoppingDistance = 0.0f;

    void Describe(Fields& fields) override;

    // Plans a path to `target`. A target off the surface, or on a part the agent cannot reach, is replaced by
    // the nearest point the agent can reach. Returns false when there is no surface yet (the agent then plans
    // as soon as one is built) or the target is not a finite point (the request is ignored).
    bool SetDestination(Vec3 target);
    // Stops following the path; the agent stands where it is.
    void ResetPath();
    // Moves the agent to the surface point nearest to `position` at once; the path, if any, is re-planned.
    void Warp(Vec3 position);

    // True while the agent follows a path (false once it has arrived or after ResetPath).
    bool HasPath() const { return hasPath_; }
    // The requested destination, and where the planned path ends (they differ for unreachable targets).
    Vec3 Destination() const { return destination_; }
    Vec3 PathEnd() const { return pathEnd_; }
    // Length of the rest of the straightened path from the agent's position; 0 without a path.
    float RemainingDistance() const;
    // The corners of the rest of the path, the end included.
    std::vector<Vec3> PathCorners() const;
    // World units per second, the movement of the last step.
    Vec3 Velocity() const { return velocity_; }
    // Where the agent stands on the surface (invalid before it was placed or when there is no surface).
    NavPoint Location() const { return location_; }

    void OnAttach() override;
    void OnDetach() override;

  private:
    friend class NavWorld;
    NavWorld* world_ = nullptr;
    // Its object's transform, kept so that the crowd step does not read the object to find it.
    Transform* transform_ = nullptr;
    NavPoint location_;
    Vec3 written_{0.0f};    // last position written to the transform
    Vec3 velocity_{0.0f};   // reported: movement of the last step
    Vec3 stepStart_{0.0f};  // position when the current step began
    Vec2 steering_{0.0f};   // internal: the velocity the agent is driving with
    Vec3 destination_{0.0f};
    Vec3 pathEnd_{0.0f};
    std::vector<std::uint32_t> corridor_;
    // portals_[k] joins corridor_[k] and corridor_[k + 1], pulled in by the radius they were made for.
    std::vector<NavPortal> portals_;
    float portalRadius_ = 0.0f;
    nav::StallWatch stall_;
    std::uint32_t corridorFirst_ = 0;
    std::uint32_t worldSlot_ = 0;  // index in the world's agent list
    std::uint64_t meshVersion_ = 0;
    bool placed_ = false;
    bool spawned_ = false;
    bool hasDestination_ = false;
    bool hasPath_ = false;
    bool pendingPlan_ = false;
};

}  // namespace engine
