#include "engine/physics/PointerEvents.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Screen.h"
#include "engine/input/InputState.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// Calls `hook` on every component of `go` whose class implements it. The list is taken first, by weak
// reference: a call may destroy the object, its components or add new ones.
void Send(GameObject& go, std::uint32_t hookBit, void (Component::*hook)()) {
    std::vector<WeakRef<Component>> targets;
    for (const auto& component : go.Components()) {
        if (component->IsAlive() && (component->GetType().hooks & hookBit) != 0) {
            targets.emplace_back(component.get());
        }
    }
    for (const WeakRef<Component>& ref : targets) {
        Component* component = ref.Get();
        if (component != nullptr && component->IsActiveAndEnabled()) {
            (component->*hook)();
        }
    }
}

bool OnScreen(Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && p.x >= 0.0f && p.y >= 0.0f &&
           p.x <= static_cast<float>(Screen::Width()) && p.y <= static_cast<float>(Screen::Height());
}

}  // namespace

PointerSample PointerSampleOf(const InputState& input) {
    PointerSample sample;
    sample.position = input.MousePosition();
    sample.down = input.GetMouseButtonDown(0);
    sample.held = input.GetMouseButton(0);
    return sample;
}

void ProcessPointerEvents(Scene& scene, const Camera& camera, const PointerSample& pointer,
                          bool blockedByUi) {
    PhysicsWorld* world = PhysicsWorld::Find(scene);
    if (world == nullptr) {
        return;
    }
    Collider* hit = nullptr;
    if (!blockedByUi && OnScreen(pointer.position)) {
        const Ray ray = camera.ScreenPointToRay(pointer.position);
        const float reach = camera.farClipPlane - camera.nearClipPlane;
        RaycastHit found;
        if (reach > 0.0f && world->Raycast(ray, reach, found)) {
            hit = found.collider;
        }
    }
    Collider* previous = world->hovered_.Get();
    world->hovered_ = WeakRef<Collider>(hit);
    if (hit == nullptr) {
        return;
    }
    // From here on the handlers run; they may destroy the world itself, so it is not touched again.
    const bool entered = hit != previous;
    const WeakRef<Collider> target(hit);
    if (pointer.down) {
        Send(*hit->gameObject(), kHookOnMouseDown, &Component::OnMouseDown);
    }
    if (entered) {
        Collider* still = target.Get();
        if (still != nullptr && still->IsActiveAndEnabled()) {
            Send(*still->gameObject(), kHookOnMouseEnter, &Component::OnMouseEnter);
        }
    }
}

}  // namespace engine
