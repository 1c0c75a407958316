#pragma once
// A polyline of world-space points drawn as a flat ribbon of `width` world units that turns to face the
// camera. Drawn while the component is enabled and its object is active; fewer than two points draw nothing.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class LineRenderer final : public Component {
    ENGINE_OBJECT(LineRenderer, Component)

  public:
    std::vector<Vec3> positions;
    float width = 0.25f;
    Color color{1.0f};

    int PositionCount() const { return static_cast<int>(positions.size()); }
    // Grows with points at the origin or drops points from the end; negative counts are taken as zero.
    void SetPositionCount(int count);
    // Throws std::out_of_range unless 0 <= index < PositionCount().
    Vec3 GetPosition(int index) const;
    void SetPosition(int index, Vec3 position);

    void Describe(Fields& fields) override;
};

}  // namespace engine
