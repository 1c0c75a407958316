/*
 * Records an agent's requests and hands them to the scene's NavWorld, which works on the agent's
 * private state as a friend. Attaching sets the world pointer and detaching clears it, so the
 * other methods test it before use. A destination given before there is a world or mesh stays
 * pending in the flags.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMath.h"
#include "engine/nav/NavWorld.h"

namespace engine {

ENGINE_REGISTER(NavMeshAgent)

void NavMeshAgent::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Field("speed", speed);
    fields.Field("acceleration", acceleration);
    fields.Field("angularSpeed", angularSpeed);
    fields.Field("radius", radius);
    fields.Field("stoppingDistance", stoppingDistance);
}

bool NavMeshAgent::SetDestination(Vec3 target) {
    // Rejected before any state changes, so a current path carries on.
    if (!nav::IsFinite(target)) {
        return false;
    }
    destination_ = target;
    hasDestination_ = true;
    // Cleared first, so the result after Sync reflects this request, not an earlier path.
    hasPath_ = false;
    pendingPlan_ = true;
    stall_.Restart();
    if (world_ == nullptr || !world_->Mesh()) {
        return false;
    }
    // Sync places the agent if it has not been yet and plans the pending request.
    world_->Sync(*this);
    return hasPath_;
}

void NavMeshAgent::ResetPath() {
    hasDestination_ = false;
    hasPath_ = false;
    pendingPlan_ = false;
    corridor_.clear();
    portals_.clear();
    // An index into the corridor just emptied, so it restarts with it.
    corridorFirst_ = 0;
    stall_.Restart();
}

void NavMeshAgent::Warp(Vec3 position) {
    if (!nav::IsFinite(position)) {
        return;
    }
    if (world_ == nullptr || !world_->Mesh()) {
        transform()->SetPosition(position);
        return;
    }
    // A request still waiting for its plan counts too.
    const bool replan = hasPath_ || pendingPlan_;
    world_->Place(*this, position, false);
    spawned_ = true;
    velocity_ = Vec3(0.0f);
    if (replan) {
        world_->Plan(*this);
    }
}

float NavMeshAgent::RemainingDistance() const {
    return world_ != nullptr ? world_->Remaining(*this, nullptr) : 0.0f;
}

std::vector<Vec3> NavMeshAgent::PathCorners() const {
    std::vector<Vec3> corners;
    if (world_ != nullptr) {
        world_->Remaining(*this, &corners);
    }
    return corners;
}

void NavMeshAgent::OnAttach() {
    transform_ = transform();
    world_ = &NavWorld::For(*GetScene());
    world_->AddAgent(this);
}

void NavMeshAgent::OnDetach() {
    NavWorld* world = world_;
    // Cleared before removal, so a second detach does nothing.
    world_ = nullptr;
    if (world != nullptr) {
        world->RemoveAgent(this);
    }
}

}  // namespace engine
