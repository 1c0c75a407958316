#pragma once
// A uniform grid over agent positions in the ground plane, rebuilt every step. It covers the agents' bounding
// box only (cells grow when the box is large for the number of agents, so memory follows the agent count).
// Agents are filled in by a counting sort, so a cell holds its agents in index order, and cells are stored
// row by row: the cells of a row around a point are one contiguous run of agents' positions and radii, so
// that a query reads contiguous memory. Where agents are packed, cells are half the query range across and a
// query reads the 5 × 5 around its point: that area is 6.25 range² where 3 × 3 cells as wide as the range
// would be 9, so a jam's query reads a third fewer agents that lie out of range; elsewhere the two extra rows
// would cost more than they save.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine::nav {

class AgentGrid {
  public:
    // `range` is the largest query range.
    void Build(const Vec2* positions, const float* radii, std::size_t count, float range);

    // Calls visit(index, position, radius) for every agent in the cells around p that can hold one within
    // the range (and some beyond it).
    template <class Visit>
    void ForNear(Vec2 p, Visit&& visit) const {
        if (width_ == 0) {
            return;
        }
        const std::int32_t cx = CellOf(p.x - origin_.x, width_);
        const std::int32_t cz = CellOf(p.y - origin_.y, height_);
        const std::int32_t x0 = cx > reach_ ? cx - reach_ : 0;
        const std::int32_t x1 = cx + reach_ < width_ ? cx + reach_ : width_ - 1;
        const std::int32_t z0 = cz > reach_ ? cz - reach_ : 0;
        const std::int32_t z1 = cz + reach_ < height_ ? cz + reach_ : height_ - 1;
        if (x0 > x1) {
            return;
        }
        for (std::int32_t z = z0; z <= z1; ++z) {
            const std::size_t row = static_cast<std::size_t>(z) * static_cast<std::size_t>(width_);
            const std::uint32_t end = start_[row + static_cast<std::size_t>(x1) + 1];
            for (std::uint32_t k = start_[row + static_cast<std::size_t>(x0)]; k < end; ++k) {
                const Entry& e = entries_[k];
                visit(e.index, e.position, e.radius);
            }
        }
    }

    // The agents cell by cell (row by row, then index): queries made in this order find what they read
    // in the cache. Valid until the next Build.
    std::size_t Count() const { return entries_.size(); }
    std::uint32_t InCellOrder(std::size_t k) const { return entries_[k].index; }

  private:
    struct Entry {
        Vec2 position;
        float radius;
        std::uint32_t index;
    };
    // The cell of an offset from the origin along an axis of `cells` cells; -1 or `cells` just outside.
    std::int32_t CellOf(float offset, std::int32_t cells) const {
        const float f = offset * inv_;
        if (!(f >= 0.0f)) {
            return -1;
        }
        return f < static_cast<float>(cells) ? static_cast<std::int32_t>(f) : cells;
    }

    Vec2 origin_{0.0f};
    float inv_ = 1.0f;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t reach_ = 1;            // cells a query reaches on each side
    std::vector<std::uint32_t> start_;  // width_ * height_ + 1 offsets, row by row
    std::vector<std::uint32_t> fill_;
    std::vector<std::uint32_t> cellOf_;
    std::vector<Entry> entries_;  // in cell order
};

}  // namespace engine::nav
