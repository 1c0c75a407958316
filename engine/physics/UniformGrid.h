#pragma once
// Module-private: the buckets behind PhysicsWorld. Space is cut into cubes of `cellSize`; each non-empty cube
// lists the bodies whose bounds reach into it, with a copy of those bounds so a query can reject most of them
// without leaving the bucket. The order inside a bucket carries no meaning (the world sorts what it returns).
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/WorldShape.h"

namespace engine {

struct CellRange {
    glm::ivec3 min{0};
    glm::ivec3 max{-1};

    bool operator==(const CellRange& other) const { return min == other.min && max == other.max; }
    // Number of cells, saturating well above anything the world bins.
    std::uint64_t Count() const;
};

struct GridEntry {
    Aabb bounds;
    std::uint32_t id = 0;
};

class UniformGrid {
  public:
    // Cell coordinates are clamped to +-kMaxCoord so keys stay unique; objects beyond ~4 million cells from
    // the origin share the border cells, which costs speed but not correctness.
    static constexpr int kMaxCoord = (1 << 20) - 1;

    explicit UniformGrid(float cellSize) : cellSize_(cellSize) {}

    float CellSize() const { return cellSize_; }
    // Drops every bucket.
    void Reset(float cellSize);

    // The cells a box touches; the box must be finite.
    CellRange RangeOf(const Aabb& box) const;
    int CoordOf(float x) const;

    void Insert(std::uint32_t id, const CellRange& range, const Aabb& bounds);
    // New bounds for a body that stays in the same cells.
    void Refresh(std::uint32_t id, const CellRange& range, const Aabb& bounds);
    void Remove(std::uint32_t id, const CellRange& range);
    // The entries of one cell, or null when it is empty.
    const std::vector<GridEntry>* Cell(int x, int y, int z) const;

    // The smallest cell range holding every cell filled since the grid was last empty (grow-only); empty when
    // nothing is in the grid.
    const CellRange& Occupied() const { return occupied_; }
    bool Empty() const { return used_ == 0; }

  private:
    static constexpr std::uint64_t kEmptyKey = ~std::uint64_t{0};  // never a packed key (those use 63 bits)
    static constexpr std::uint32_t kNoBucket = ~std::uint32_t{0};

    static std::uint64_t Key(int x, int y, int z);
    std::size_t SlotOf(std::uint64_t key) const;
    // The bucket for `key`, or kNoBucket.
    std::uint32_t Find(std::uint64_t key) const;
    std::uint32_t FindOrAdd(std::uint64_t key);
    void Erase(std::uint64_t key);
    void Grow();

    float cellSize_;
    // Open addressing with linear probing: keys_[slot] names the cell whose ids are
    // buckets_[slotBucket_[slot]]. Only looked up by key, never iterated, so its layout cannot reach any
    // result.
    std::vector<std::uint64_t> keys_;
    std::vector<std::uint32_t> slotBucket_;
    std::vector<std::vector<GridEntry>> buckets_;
    std::vector<std::uint32_t> freeBuckets_;
    std::size_t used_ = 0;
    int shift_ = 64;
    CellRange occupied_;
};

}  // namespace engine
