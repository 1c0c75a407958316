#include "engine/nav/NavSourceOrder.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshSource.h"

namespace engine {

std::uint32_t NavSourceOrder::FindSiblingIndex(const std::vector<std::unique_ptr<GameObject>>& siblings,
                                               const GameObject* go, Cursor& cursor) {
    const GameObject* parent = go->Parent();
    // Another family, or out of order: a scan of the siblings while the scans stay within a few steps per
    // source (a source removed from the middle of the list, a cell moved, small families); beyond that
    // every family looked up is listed once in a map, so the work stays linear however the sources are
    // shuffled.
    if (siblings.size() <= scanBudget_) {
        for (std::size_t i = 0; i < siblings.size(); ++i) {
            if (siblings[i].get() == go) {
                scanBudget_ -= i + 1;
                cursor = Cursor{parent, i};
                return static_cast<std::uint32_t>(i);
            }
        }
        scanBudget_ -= siblings.size();
        return 0;
    }
    auto it = siblingIndex_.find(go);
    if (it == siblingIndex_.end()) {
        for (std::size_t i = 0; i < siblings.size(); ++i) {
            siblingIndex_.emplace(siblings[i].get(), static_cast<std::uint32_t>(i));
        }
        it = siblingIndex_.find(go);
        if (it == siblingIndex_.end()) {
            return 0;
        }
    }
    cursor = Cursor{parent, it->second};
    return it->second;
}

bool NavSourceOrder::InOrderBySiblings(const Scene& scene, const std::vector<NavMeshSource*>& sources) {
    // A later sibling shares every key element before its own sibling index, which is larger, so it sorts
    // after whatever lies below the earlier one. The step is looked for a few siblings ahead (objects without
    // a source in between); anything else is left to the keys.
    constexpr std::size_t kLookAhead = 4;
    const GameObject* previous = nullptr;
    std::size_t index = 0;  // of `previous` among its siblings
    for (const NavMeshSource* s : sources) {
        const GameObject* object = s->gameObject();
        const GameObject* parent = object->Parent();
        const auto& siblings = parent != nullptr ? parent->Children() : scene.Roots();
        if (previous == nullptr) {
            while (index < siblings.size() && siblings[index].get() != object) {
                ++index;
            }
            if (index == siblings.size()) {
                return false;
            }
        } else {
            if (previous->Parent() != parent) {
                return false;
            }
            const std::size_t stop = std::min(siblings.size(), index + 1 + kLookAhead);
            std::size_t next = index + 1;
            while (next < stop && siblings[next].get() != object) {
                ++next;
            }
            if (next == stop) {
                return false;
            }
            index = next;
        }
        previous = object;
    }
    return true;
}

void NavSourceOrder::Sort(const Scene& scene, std::vector<NavMeshSource*>& sources) {
    if (InOrderBySiblings(scene, sources)) {
        return;
    }
    cursors_.clear();
    scanBudget_ = 4 * sources.size() + 64;
    siblingIndex_.clear();
    spans_.resize(sources.size() + 1);
    // keys_ is grown by hand (doubling) and `used` says how much of it holds keys.
    std::size_t used = 0;
    std::uint32_t longest = 0;
    std::uint32_t largest = 0;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const NavMeshSource* s = sources[i];
        const GameObject* object = s->gameObject();
        std::size_t depth = 0;
        for (const GameObject* go = object->Parent(); go != nullptr; go = go->Parent()) {
            ++depth;
        }
        spans_[i] = static_cast<std::uint32_t>(used);
        if (keys_.size() < used + depth + 2) {
            keys_.resize(std::max(2 * keys_.size(), used + depth + 2 + 64));
        }
        if (cursors_.size() <= depth) {
            cursors_.resize(depth + 1);
        }
        std::uint32_t* key = keys_.data() + used;
        std::size_t d = depth;
        for (const GameObject* go = object; go != nullptr; go = go->Parent(), --d) {
            // Usually the same object as the source before (or one of its ancestors), or the next sibling.
            const GameObject* parent = go->Parent();
            const auto& siblings = parent != nullptr ? parent->Children() : scene.Roots();
            Cursor& cursor = cursors_[d];
            const std::size_t at = cursor.index;
            std::uint32_t index;
            if (cursor.parent == parent && at < siblings.size() && siblings[at].get() == go) {
                index = static_cast<std::uint32_t>(at);
            } else if (cursor.parent == parent && at + 1 < siblings.size() && siblings[at + 1].get() == go) {
                cursor.index = at + 1;
                index = static_cast<std::uint32_t>(at + 1);
            } else {
                index = FindSiblingIndex(siblings, go, cursor);
            }
            key[d] = index;
            largest = std::max(largest, index);
        }
        const auto& comps = object->Components();
        std::uint32_t ci = 0;
        while (ci < comps.size() && comps[ci].get() != s) {
            ++ci;
        }
        key[depth + 1] = ci;
        largest = std::max(largest, ci);
        longest = std::max(longest, static_cast<std::uint32_t>(depth + 2));
        used += depth + 2;
    }
    spans_[sources.size()] = static_cast<std::uint32_t>(used);

    const std::size_t n = sources.size();
    order_.resize(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        order_[i] = i;
    }
    // Bits per element, for element + 1 (0 marks the end of a shorter key, which sorts first).
    std::uint32_t bits = 1;
    while (bits < 32 && (std::uint64_t{largest} + 1) >> bits != 0) {
        ++bits;
    }
    if (std::uint64_t{longest} * bits <= 64) {
        // Each key fits one integer whose order is the order of the sequences.
        packed_.resize(n);
        bool inOrder = true;
        for (std::size_t i = 0; i < n; ++i) {
            std::uint64_t key = 0;
            std::uint32_t shift = 64;
            for (std::uint32_t k = spans_[i]; k < spans_[i + 1]; ++k) {
                shift -= bits;
                key |= (std::uint64_t{keys_[k]} + 1) << shift;
            }
            packed_[i] = key;
            inOrder = inOrder && (i == 0 || packed_[i - 1] < key);
        }
        if (inOrder) {
            return;
        }
        // Keys are distinct (one object, one component each), so any sort gives the same order.
        std::sort(order_.begin(), order_.end(),
                  [this](std::uint32_t a, std::uint32_t b) { return packed_[a] < packed_[b]; });
    } else {
        std::sort(order_.begin(), order_.end(), [this](std::uint32_t a, std::uint32_t b) {
            const auto ka = keys_.begin() + spans_[a];
            const auto kb = keys_.begin() + spans_[b];
            return std::lexicographical_compare(ka, keys_.begin() + spans_[a + 1], kb,
                                                keys_.begin() + spans_[b + 1]);
        });
    }
    sorted_.clear();
    for (std::uint32_t i : order_) {
        sorted_.push_back(sources[i]);
    }
    sources.swap(sorted_);
}

}  // namespace engine
