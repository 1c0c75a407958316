#pragma once
// Picks an agent's nearest neighbours out of its candidates and lists them in index order. Candidates are
// (distance², index) pairs, the distance given by its bits (never negative, so the bits order like the
// values); indices are distinct, so "nearer, or as near with the lower index" orders them strictly and the
// pick does not depend on the order the candidates came in. Ranks are counted rather than sorted: a crowd's
// candidates arrive in no useful order, and counting has no branch to mispredict.
#include <cstddef>
#include <cstdint>

namespace engine::nav {

// Writes to `out` the indices of the `limit` nearest of the `count` candidates (all of them when there are
// no more), in increasing index order, and returns how many. `scratch` holds `limit` + 1 indices.
inline std::size_t NearestInIndexOrder(const std::uint32_t* distance, const std::uint32_t* index,
                                       std::size_t count, std::size_t limit, std::uint32_t* scratch,
                                       std::uint32_t* out) {
    const std::uint32_t* kept = index;
    if (count > limit) {
        std::size_t w = 0;
        for (std::size_t k = 0; k < count; ++k) {
            const std::uint32_t dk = distance[k];
            const std::uint32_t ik = index[k];
            std::size_t nearer = 0;
            for (std::size_t m = 0; m < count; ++m) {
                nearer +=
                    static_cast<std::size_t>((distance[m] < dk) | ((distance[m] == dk) & (index[m] < ik)));
            }
            // Exactly `limit` candidates have fewer than `limit` nearer ones; the others are written one past
            // them and overwritten.
            scratch[w] = ik;
            w += static_cast<std::size_t>(nearer < limit);
        }
        kept = scratch;
        count = limit;
    }
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t ik = kept[k];
        std::uint32_t below = 0;
        for (std::size_t m = 0; m < count; ++m) {
            below += static_cast<std::uint32_t>(kept[m] < ik);
        }
        out[below] = ik;
    }
    return count;
}

}  // namespace engine::nav
