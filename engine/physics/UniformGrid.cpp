/*
 * Sparse grid that stores entries only for cells in use. A cell's coordinates are packed into one
 * key, an open-addressing hash table maps the key to a bucket index, and the bucket lists the
 * entries touching that cell. Insert, Refresh and Remove walk the same kind of cell range, so a
 * caller has to pass the range an id was inserted with when it refreshes or removes it. Buckets of
 * emptied cells are recycled through a free list.
 */
#include "engine/physics/UniformGrid.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::uint64_t CellRange::Count() const {
    std::uint64_t count = 1;
    for (int axis = 0; axis < 3; ++axis) {
        if (max[axis] < min[axis]) {
            return 0;
        }
        // Both ends are inclusive: -1 to 1 counts as 3 cells. A single inverted axis makes the
        // whole range empty.
        count *= static_cast<std::uint64_t>(max[axis] - min[axis]) + 1;
    }
    return count;
}

// Forgets every entry, because ranges computed with the old cell size no longer match; ids have to
// be inserted again.
void UniformGrid::Reset(float cellSize) {
    cellSize_ = cellSize;
    keys_.clear();
    slotBucket_.clear();
    buckets_.clear();
    freeBuckets_.clear();
    used_ = 0;
    shift_ = 64;
    occupied_ = CellRange{};
}

std::size_t UniformGrid::SlotOf(std::uint64_t key) const {
    // Fibonacci hashing: the top bits of the product spread neighbouring cells over the table.
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
}

std::uint32_t UniformGrid::Find(std::uint64_t key) const {
    // This check must precede SlotOf: with no table shift_ is 64, and shifting a 64-bit value by
    // 64 is undefined.
    if (keys_.empty()) {
        return kNoBucket;
    }
    const std::size_t mask = keys_.size() - 1;
    // The loop ends because FindOrAdd keeps at least half the slots empty.
    for (std::size_t slot = SlotOf(key);; slot = (slot + 1) & mask) {
        if (keys_[slot] == key) {
            return slotBucket_[slot];
        }
        if (keys_[slot] == kEmptyKey) {
            return kNoBucket;
        }
    }
}

void UniformGrid::Grow() {
    std::vector<std::uint64_t> oldKeys = std::move(keys_);
    std::vector<std::uint32_t> oldBuckets = std::move(slotBucket_);
    // Capacity stays a power of two, which the `& mask` wrap-around relies on.
    const std::size_t capacity = oldKeys.empty() ? 64 : oldKeys.size() * 2;
    keys_.assign(capacity, kEmptyKey);
    slotBucket_.assign(capacity, kNoBucket);
    shift_ = 64;
    // Leaves the top log2(capacity) bits as the slot: 64 slots give a shift of 58, so slots 0 to
    // 63.
    for (std::size_t c = capacity; c > 1; c >>= 1) {
        --shift_;
    }
    const std::size_t mask = capacity - 1;
    for (std::size_t i = 0; i < oldKeys.size(); ++i) {
        if (oldKeys[i] == kEmptyKey) {
            continue;
        }
        // Every key is placed afresh, since its home slot depends on shift_.
        std::size_t slot = SlotOf(oldKeys[i]);
        while (keys_[slot] != kEmptyKey) {
            slot = (slot + 1) & mask;
        }
        keys_[slot] = oldKeys[i];
        slotBucket_[slot] = oldBuckets[i];
    }
}

std::uint32_t UniformGrid::FindOrAdd(std::uint64_t key) {
    // At most half full, so probe runs stay short.
    if ((used_ + 1) * 2 > keys_.size()) {
        // With 64 slots this happens once 32 are used. It has to come before the mask and slot are
        // computed, as both change.
        Grow();
    }
    const std::size_t mask = keys_.size() - 1;
    std::size_t slot = SlotOf(key);
    for (; keys_[slot] != kEmptyKey; slot = (slot + 1) & mask) {
        if (keys_[slot] == key) {
            return slotBucket_[slot];
        }
    }
    std::uint32_t bucket;
    if (!freeBuckets_.empty()) {
        // A recycled bucket is already empty: Remove erases a key only after its last entry has
        // gone.
        bucket = freeBuckets_.back();
        freeBuckets_.pop_back();
    } else {
        bucket = static_cast<std::uint32_t>(buckets_.size());
        buckets_.emplace_back();
    }
    keys_[slot] = key;
    slotBucket_[slot] = bucket;
    ++used_;
    return bucket;
}

void UniformGrid::Erase(std::uint64_t key) {
    const std::size_t mask = keys_.size() - 1;
    std::size_t slot = SlotOf(key);
    while (keys_[slot] != key) {
        if (keys_[slot] == kEmptyKey) {
            return;
        }
        slot = (slot + 1) & mask;
    }
    freeBuckets_.push_back(slotBucket_[slot]);
    // Backward-shift deletion: pull later members of the probe run into the hole so lookups need no
    // tombstones.
    std::size_t hole = slot;
    for (std::size_t next = (hole + 1) & mask; keys_[next] != kEmptyKey; next = (next + 1) & mask) {
        const std::size_t home = SlotOf(keys_[next]);
        // Move `next` into the hole unless its home lies cyclically in (hole, next].
        const bool homeBetween = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
        // With the hole at 5 and `next` at 6, a key whose home is 6 stays, while one with home 5
        // moves back; left in place, it would be cut off by the empty slot.
        if (!homeBetween) {
            keys_[hole] = keys_[next];
            slotBucket_[hole] = slotBucket_[next];
            hole = next;
        }
    }
    keys_[hole] = kEmptyKey;
    slotBucket_[hole] = kNoBucket;
    --used_;
}

int UniformGrid::CoordOf(float x) const {
    // Floor rather than truncation keeps cells equal in size across zero: with size 4, -0.5 falls
    // in cell -1, not 0.
    const float cell = std::floor(x / cellSize_);
    // Clamp in float first: converting an out-of-range float to int is undefined.
    return static_cast<int>(std::clamp(cell, static_cast<float>(-kMaxCoord), static_cast<float>(kMaxCoord)));
}

// A box ending exactly on a cell border also takes the next cell: 0 to 4 with size 4 covers cells
// 0 and 1.
CellRange UniformGrid::RangeOf(const Aabb& box) const {
    CellRange range;
    for (int axis = 0; axis < 3; ++axis) {
        range.min[axis] = CoordOf(box.min[axis]);
        range.max[axis] = CoordOf(box.max[axis]);
    }
    return range;
}

std::uint64_t UniformGrid::Key(int x, int y, int z) {
    constexpr std::uint64_t kBias = 1u << 20;
    constexpr std::uint64_t kMask = (1u << 21) - 1;
    // The bias makes negative coordinates non-negative before packing: -1 becomes 1048575 and 0
    // becomes 1048576. Each axis gets 21 bits, so axes cannot overlap.
    return ((static_cast<std::uint64_t>(x) + kBias) & kMask) |
           (((static_cast<std::uint64_t>(y) + kBias) & kMask) << 21) |
           (((static_cast<std::uint64_t>(z) + kBias) & kMask) << 42);
}

// The id must not be in these cells already; duplicates are not checked, and Remove takes out one
// entry per cell.
void UniformGrid::Insert(std::uint32_t id, const CellRange& range, const Aabb& bounds) {
    for (int z = range.min.z; z <= range.max.z; ++z) {
        for (int y = range.min.y; y <= range.max.y; ++y) {
            for (int x = range.min.x; x <= range.max.x; ++x) {
                buckets_[FindOrAdd(Key(x, y, z))].push_back(GridEntry{bounds, id});
            }
        }
    }
    // The first range replaces the empty one instead of merging with it, so the empty range's
    // corners cannot widen the result.
    if (occupied_.Count() == 0) {
        occupied_ = range;
    } else {
        occupied_.min = glm::min(occupied_.min, range.min);
        occupied_.max = glm::max(occupied_.max, range.max);
    }
}

void UniformGrid::Remove(std::uint32_t id, const CellRange& range) {
    for (int z = range.min.z; z <= range.max.z; ++z) {
        for (int y = range.min.y; y <= range.max.y; ++y) {
            for (int x = range.min.x; x <= range.max.x; ++x) {
                const std::uint64_t key = Key(x, y, z);
                const std::uint32_t bucket = Find(key);
                if (bucket == kNoBucket) {
                    continue;
                }
                auto& entries = buckets_[bucket];
                auto found = std::find_if(entries.begin(), entries.end(),
                                          [id](const GridEntry& e) { return e.id == id; });
                if (found != entries.end()) {
                    *found = entries.back();
                    // Filling the gap with the last entry avoids shifting the rest, but entries in
                    // a cell keep no particular order.
                    entries.pop_back();
                }
                if (entries.empty()) {
                    Erase(key);
                }
            }
        }
    }
    // Until the grid is completely empty, occupied_ never shrinks, so it may cover cells that no
    // longer hold anything.
    if (used_ == 0) {
        occupied_ = CellRange{};
    }
}

// Overwrites the stored bounds in place without touching the table. It suits a move that stays
// within the same cells; a changed range needs Remove and then Insert.
void UniformGrid::Refresh(std::uint32_t id, const CellRange& range, const Aabb& bounds) {
    for (int z = range.min.z; z <= range.max.z; ++z) {
        for (int y = range.min.y; y <= range.max.y; ++y) {
            for (int x = range.min.x; x <= range.max.x; ++x) {
                const std::uint32_t bucket = Find(Key(x, y, z));
                if (bucket == kNoBucket) {
                    continue;
                }
                for (GridEntry& entry : buckets_[bucket]) {
                    if (entry.id == id) {
                        entry.bounds = bounds;
                        break;
                    }
                }
            }
        }
    }
}

// Null means nothing is in the cell. The pointer refers into buckets_, so a later Insert or Reset
// can invalidate it.
const std::vector<GridEntry>* UniformGrid::Cell(int x, int y, int z) const {
    const std::uint32_t bucket = Find(Key(x, y, z));
    return bucket == kNoBucket ? nullptr : &buckets_[bucket];
}

}  // namespace engine
