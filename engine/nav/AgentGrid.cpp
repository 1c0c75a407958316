#include "engine/nav/AgentGrid.h"

#include <algorithm>
#include <cmath>

namespace engine::nav {

void AgentGrid::Build(const Vec2* positions, const float* radii, std::size_t count, float range) {
    width_ = 0;
    height_ = 0;
    if (count == 0) {
        start_.assign(1, 0);
        entries_.clear();
        return;
    }
    Vec2 lo = positions[0];
    Vec2 hi = positions[0];
    for (std::size_t i = 1; i < count; ++i) {
        lo = glm::min(lo, positions[i]);
        hi = glm::max(hi, positions[i]);
    }
    // The range and a hair, so that rounding never puts two agents within range two cells apart (three with
    // half cells). Half cells pay for their extra rows only where agents are packed: more than four per
    // range² over the box (a jam, not a column on its way across a board).
    const float reach = (range > 0.0f ? range : 1.0f) * 1.0001f;
    const double box = static_cast<double>(hi.x - lo.x) * static_cast<double>(hi.y - lo.y);
    const bool packed =
        static_cast<double>(count) * static_cast<double>(reach) * static_cast<double>(reach) > 4.0 * box;
    float size = packed ? reach * 0.5f : reach;
    const double cellLimit = 4.0 * static_cast<double>(count) + 64.0;
    if (!std::isfinite(hi.x - lo.x) || !std::isfinite(hi.y - lo.y)) {
        // Not a box to lay cells over (positions should never be this): one cell holds everyone.
        width_ = 1;
        height_ = 1;
    }
    while (width_ == 0) {
        const double w = std::floor(static_cast<double>(hi.x - lo.x) / size) + 1.0;
        const double h = std::floor(static_cast<double>(hi.y - lo.y) / size) + 1.0;
        if (w * h <= cellLimit) {
            width_ = static_cast<std::int32_t>(w);
            height_ = static_cast<std::int32_t>(h);
            break;
        }
        size *= static_cast<float>(std::max(1.25, std::sqrt(w * h / cellLimit)));
    }
    origin_ = lo;
    inv_ = 1.0f / size;
    // Cells grown to the whole range need only their neighbours.
    reach_ = size >= reach ? 1 : 2;
    const std::size_t cells = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    start_.assign(cells + 1, 0);
    cellOf_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Agents lie in the box, so only rounding at its far side needs the clamp.
        const std::int32_t cx = std::min(CellOf(positions[i].x - origin_.x, width_), width_ - 1);
        const std::int32_t cz = std::min(CellOf(positions[i].y - origin_.y, height_), height_ - 1);
        const std::uint32_t cell =
            static_cast<std::uint32_t>(std::max(cz, 0)) * static_cast<std::uint32_t>(width_) +
            static_cast<std::uint32_t>(std::max(cx, 0));
        cellOf_[i] = cell;
        ++start_[cell + 1];
    }
    for (std::size_t c = 0; c < cells; ++c) {
        start_[c + 1] += start_[c];
    }
    entries_.resize(count);
    fill_.assign(start_.begin(), start_.end() - 1);
    for (std::size_t i = 0; i < count; ++i) {
        entries_[fill_[cellOf_[i]]++] = Entry{positions[i], radii[i], static_cast<std::uint32_t>(i)};
    }
}

}  // namespace engine::nav
