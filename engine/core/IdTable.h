#pragma once
// Pointers by nonzero 64-bit id, in one open-addressed array (linear probing, entries shifted back on erase,
// so no tombstones). Lookups only: it has no iteration, so its order can never leak into anything. The live
// objects are kept in one: a node allocated and freed per object cost more than the rest of creating and
// destroying a unit's eighteen objects.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

template <class T>
class IdTable {
  public:
    std::size_t Size() const { return count_; }

    // `id` must not be in the table already.
    void Insert(std::uint64_t id, T* object) {
        if ((count_ + 1) * 2 > entries_.size()) {
            Grow();
        }
        std::size_t i = Home(id);
        while (entries_[i].id != 0) {
            i = (i + 1) & mask_;
        }
        entries_[i] = Entry{id, object};
        ++count_;
    }

    T* Find(std::uint64_t id) const {
        if (count_ == 0 || id == 0) {
            return nullptr;
        }
        for (std::size_t i = Home(id);; i = (i + 1) & mask_) {
            if (entries_[i].id == id) {
                return entries_[i].object;
            }
            if (entries_[i].id == 0) {
                return nullptr;
            }
        }
    }

    void Erase(std::uint64_t id) {
        if (count_ == 0 || id == 0) {
            return;
        }
        std::size_t hole = Home(id);
        while (entries_[hole].id != id) {
            if (entries_[hole].id == 0) {
                return;
            }
            hole = (hole + 1) & mask_;
        }
        // Shift back the entries after it that may sit in the hole, so every probe still ends at an empty
        // entry only past the entries of its id (no tombstones to clean up later).
        for (std::size_t j = (hole + 1) & mask_; entries_[j].id != 0; j = (j + 1) & mask_) {
            const std::size_t home = Home(entries_[j].id);
            if (((j - home) & mask_) >= ((j - hole) & mask_)) {
                entries_[hole] = entries_[j];
                hole = j;
            }
        }
        entries_[hole] = Entry{};
        --count_;
    }

  private:
    struct Entry {
        std::uint64_t id = 0;  // 0: empty
        T* object = nullptr;
    };

    std::size_t Home(std::uint64_t id) const {
        return static_cast<std::size_t>((id * 0x9E3779B97F4A7C15ull) >> shift_) & mask_;
    }

    void Grow() {
        std::vector<Entry> old;
        old.swap(entries_);
        const std::size_t capacity = old.empty() ? 1024 : old.size() * 2;
        entries_.assign(capacity, Entry{});
        mask_ = capacity - 1;
        shift_ = 64;
        for (std::size_t c = capacity; c > 1; c >>= 1) {
            --shift_;
        }
        count_ = 0;
        for (const Entry& e : old) {
            if (e.id != 0) {
                Insert(e.id, e.object);
            }
        }
    }

    std::vector<Entry> entries_;
    std::size_t mask_ = 0;
    unsigned shift_ = 64;
    std::size_t count_ = 0;
};

}  // namespace engine
