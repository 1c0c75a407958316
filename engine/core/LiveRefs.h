#pragma once
// Walks a list of WeakRefs and yields the objects still alive, in list order, as plain pointers that are
// good for the rest of the frame:
//
//   for (HexComponent* hex : engine::Live(game->hexs)) { ... }
//
// The list itself is never changed, so positions (a cell's index) keep their meaning.
#include <cstddef>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class LiveRefs {
  public:
    class Iterator {
      public:
        Iterator(const std::vector<WeakRef<T>>& refs, std::size_t at) : refs_(&refs), at_(at) { Skip(); }
        T* operator*() const { return current_; }
        Iterator& operator++() {
            ++at_;
            Skip();
            return *this;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

      private:
        void Skip() {
            current_ = nullptr;
            while (at_ < refs_->size() && (current_ = (*refs_)[at_].Get()) == nullptr) {
                ++at_;
            }
        }
        const std::vector<WeakRef<T>>* refs_;
        std::size_t at_;
        T* current_ = nullptr;
    };

    explicit LiveRefs(const std::vector<WeakRef<T>>& refs) : refs_(refs) {}
    Iterator begin() const { return Iterator(refs_, 0); }
    Iterator end() const { return Iterator(refs_, refs_.size()); }

  private:
    const std::vector<WeakRef<T>>& refs_;
};

template <class T>
LiveRefs<T> Live(const std::vector<WeakRef<T>>& refs) {
    return LiveRefs<T>(refs);
}

// WeakRefs to every object of `objects`, in the same order.
template <class T>
std::vector<WeakRef<T>> WeakRefsTo(const std::vector<T*>& objects) {
    return std::vector<WeakRef<T>>(objects.begin(), objects.end());
}

}  // namespace engine
