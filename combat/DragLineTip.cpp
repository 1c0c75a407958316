/*
 * Copies the last point of the parent's line to this object's position late in each frame; without
 * a parent, line or point the object stays where it was.
 */
#include "combat/DragLineTip.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gfx/LineRenderer.h"

ENGINE_REGISTER(DragLineTip)

void DragLineTip::LateUpdate() {
    Place();
}

void DragLineTip::Place() {
    const engine::GameObject* parent = gameObject()->Parent();
    const auto* line = parent != nullptr ? parent->GetComponent<engine::LineRenderer>() : nullptr;
    if (line == nullptr || line->PositionCount() == 0) {
        return;
    }
    transform()->SetPosition(line->GetPosition(line->PositionCount() - 1));
}
