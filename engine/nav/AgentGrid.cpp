#include "engine/nav/AgentGrid.h"

#include <algorithm>
#include <cmath>

namespace engine::nav {

std::int32_t AgentGrid::CellOf(float v) const {
    return static_cast<std::int32_t>(std::clamp(std::floor(v * inv_), -1.0e9f, 1.0e9f));
}

void AgentGrid::Build(const Vec2* positions, const float* radii, std::size_t count, float cellSize) {
    inv_ = cellSize > 0.0f ? 1.0f / cellSize : 1.0f;
    std::uint32_t buckets = 16;
    while (buckets < count * 2) {
        buckets <<= 1;
    }
    mask_ = buckets - 1;
    cellOf_.resize(count);
    bucketOf_.resize(count);
    start_.assign(buckets + 1, 0);
    for (std::size_t i = 0; i < count; ++i) {
        cellOf_[i] = KeyOf(CellOf(positions[i].x), CellOf(positions[i].y));
        bucketOf_[i] = Bucket(cellOf_[i]);
        ++start_[bucketOf_[i] + 1];
    }
    for (std::uint32_t b = 0; b < buckets; ++b) {
        start_[b + 1] += start_[b];
    }
    keys_.resize(count);
    index_.resize(count);
    positions_.resize(count);
    radii_.resize(count);
    fill_.assign(start_.begin(), start_.end() - 1);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t k = fill_[bucketOf_[i]]++;
        keys_[k] = cellOf_[i];
        index_[k] = static_cast<std::uint32_t>(i);
        positions_[k] = positions[i];
        radii_[k] = radii[i];
    }
}

}  // namespace engine::nav
