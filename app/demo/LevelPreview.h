#pragma once
// Lays every level template of `levels` out side by side in a grid beneath its object (`columns` wide,
// `spacing` world units from one board's origin to the next), so one scene shows that each template loads and
// builds. A template that fails to build is logged as an error and skipped; the others still load. When it is
// done it logs "level preview: N levels loaded" (or "K of N" when some failed).
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Prefab;
}

namespace hexhold::demo {

class LevelPreview : public engine::Component {
    ENGINE_OBJECT(LevelPreview, engine::Component)

  public:
    std::vector<engine::Prefab*> levels;
    // World units between neighbouring boards; larger than the widest level so none overlap.
    float spacing = 80.0f;
    // Boards per row (+x); rows go towards -z. Below 1 counts as 1.
    std::int32_t columns = 3;

    // The number of templates placed by Start.
    std::int32_t Loaded() const { return loaded_; }

    void Describe(engine::Fields& fields) override;
    void Start() override;

  private:
    std::int32_t loaded_ = 0;
};

}  // namespace hexhold::demo
