#pragma once
// The end of a drag line: keeps its object on the last point of the LineRenderer of its parent object, so
// the line ends in a clear mark one unit past the pointer. Placed after all updates, once the line has its
// points for the frame.
#include "engine/core/Component.h"

class DragLineTip final : public engine::Component {
    ENGINE_OBJECT(DragLineTip, engine::Component)

  public:
    void LateUpdate() override;
    // Moves the tip to the line's last point now (nothing when the parent has no line or no points).
    void Place();
};
