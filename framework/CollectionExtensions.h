#pragma once
// List helpers. Random picks use the engine's shared generator. Out-of-range use throws std::out_of_range.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/loop/Random.h"

namespace Vantor {

class CollectionExtensions {
  public:
    CollectionExtensions() = delete;

    // Appends while the list holds fewer than maxCount items; otherwise moves items 1 .. maxCount - 1 one
    // place towards the front (item 0 is dropped) and stores `item` at maxCount - 1; items past maxCount
    // stay. maxCount must be at least 1.
    template <class T>
    static void Push(std::vector<T>& list, T item, int maxCount) {
        if (maxCount < 1) {
            throw std::out_of_range("Push: maxCount " + std::to_string(maxCount) + " is below 1");
        }
        const auto max = static_cast<std::size_t>(maxCount);
        if (list.size() < max) {
            list.push_back(std::move(item));
            return;
        }
        for (std::size_t i = 1; i < max; ++i) {
            list[i - 1] = std::move(list[i]);
        }
        list[max - 1] = std::move(item);
    }

    template <class T>
    static T& GetRandom(std::vector<T>& list) {
        return GetRandom(list, 0, 0);
    }

    // An element with index in [min, end), end being `max`, or the list's size when `max` is 0. The range
    // must lie inside the list and hold at least one index.
    template <class T>
    static T& GetRandom(std::vector<T>& list, int min, int max) {
        int index = 0;
        return GetRandom(list, index, min, max);
    }

    // The same; the chosen index is stored in `rng`.
    template <class T>
    static T& GetRandom(std::vector<T>& list, int& rng, int min, int max) {
        const int size = static_cast<int>(list.size());
        const int end = max == 0 ? size : max;
        if (min < 0 || end > size || min >= end) {
            throw std::out_of_range("GetRandom: index range [" + std::to_string(min) + ", " +
                                    std::to_string(end) + ") is not inside a list of " +
                                    std::to_string(size));
        }
        rng = engine::Random::Range(min, end);
        return list[static_cast<std::size_t>(rng)];
    }
};

}  // namespace Vantor
