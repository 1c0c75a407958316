#pragma once
// A spatial hash over agent positions in the ground plane, rebuilt every step. Buckets are filled by a
// counting sort, so agents in a bucket stay in index order and a query visits them in a fixed order (cells
// row by row, then index) whatever the hash layout. Positions and radii are copied in bucket order, so a
// query reads contiguous memory.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine::nav {

class AgentGrid {
  public:
    // `cellSize` should be at least the largest query range.
    void Build(const Vec2* positions, const float* radii, std::size_t count, float cellSize);

    // Calls visit(index, position, radius) for every agent in the 3×3 cells around p.
    template <class Visit>
    void ForNear(Vec2 p, Visit&& visit) const {
        const std::int32_t cx = CellOf(p.x);
        const std::int32_t cz = CellOf(p.y);
        for (std::int32_t dz = -1; dz <= 1; ++dz) {
            for (std::int32_t dx = -1; dx <= 1; ++dx) {
                const std::uint64_t key = KeyOf(cx + dx, cz + dz);
                const std::uint32_t b = Bucket(key);
                for (std::uint32_t k = start_[b]; k < start_[b + 1]; ++k) {
                    if (keys_[k] == key) {
                        visit(index_[k], positions_[k], radii_[k]);
                    }
                }
            }
        }
    }

  private:
    std::int32_t CellOf(float v) const;
    static std::uint64_t KeyOf(std::int32_t x, std::int32_t z) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
               static_cast<std::uint32_t>(z);
    }
    std::uint32_t Bucket(std::uint64_t key) const {
        return static_cast<std::uint32_t>((key * 0x9E3779B97F4A7C15ull) >> 40) & mask_;
    }

    float inv_ = 1.0f;
    std::uint32_t mask_ = 0;
    std::vector<std::uint32_t> start_;
    std::vector<std::uint32_t> fill_;
    std::vector<std::uint32_t> bucketOf_;
    std::vector<std::uint64_t> cellOf_;
    // In bucket order.
    std::vector<std::uint64_t> keys_;
    std::vector<std::uint32_t> index_;
    std::vector<Vec2> positions_;
    std::vector<float> radii_;
};

}  // namespace engine::nav
