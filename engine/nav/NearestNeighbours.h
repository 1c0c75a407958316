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
    // Every value is below 2^31 (the bits of a distance that is not negative, an agent's index), so they
    // compare the same as signed 32-bit integers: one vector compare each where the compiler vectorizes,
    // where an unsigned one needs its sign flipped first.
    const auto* d = reinterpret_cast<const std::int32_t*>(distance);
    const auto* ix = reinterpret_cast<const std::int32_t*>(index);
    if (count <= 8 && count <= limit) {
        // Most agents outside a jam have a handful (six round one in a packed column): a fixed sorting
        // network over eight, the free places holding the largest index, costs less than counting ranks,
        // whose loops have a fixed cost per candidate that dwarfs so few. Still no branch.
        std::uint32_t v[8];
        for (std::size_t k = 0; k < 8; ++k) {
            v[k] = k < count ? index[k] : 0xFFFFFFFFu;
        }
        const auto order = [&v](int a, int b) {
            const std::uint32_t lo = v[a] < v[b] ? v[a] : v[b];
            const std::uint32_t hi = v[a] < v[b] ? v[b] : v[a];
            v[a] = lo;
            v[b] = hi;
        };
        order(0, 2), order(1, 3), order(4, 6), order(5, 7);
        order(0, 4), order(1, 5), order(2, 6), order(3, 7);
        order(0, 1), order(2, 3), order(4, 5), order(6, 7);
        order(2, 4), order(3, 5);
        order(1, 4), order(3, 6);
        order(1, 2), order(3, 4), order(5, 6);
        for (std::size_t k = 0; k < count; ++k) {
            out[k] = v[k];
        }
        return count;
    }
    if (count > limit) {
        std::size_t w = 0;
        for (std::size_t k = 0; k < count; ++k) {
            const std::int32_t dk = d[k];
            // Nearer ones and as near ones (the candidate itself among them): two compares per candidate.
            // Equal distances are rare (two agents exactly as far), and only then does the index decide.
            std::int32_t nearer = 0;
            std::int32_t same = 0;
            for (std::size_t m = 0; m < count; ++m) {
                nearer += static_cast<std::int32_t>(d[m] < dk);
                same += static_cast<std::int32_t>(d[m] == dk);
            }
            if (same > 1) {
                const std::int32_t ik = ix[k];
                for (std::size_t m = 0; m < count; ++m) {
                    nearer += static_cast<std::int32_t>((d[m] == dk) & (ix[m] < ik));
                }
            }
            // Exactly `limit` candidates have fewer than `limit` nearer ones; the others are written one past
            // them and overwritten.
            scratch[w] = index[k];
            w += static_cast<std::size_t>(static_cast<std::size_t>(nearer) < limit);
        }
        ix = reinterpret_cast<const std::int32_t*>(scratch);
        count = limit;
    }
    for (std::size_t k = 0; k < count; ++k) {
        const std::int32_t ik = ix[k];
        std::int32_t below = 0;
        for (std::size_t m = 0; m < count; ++m) {
            below += static_cast<std::int32_t>(ix[m] < ik);
        }
        out[below] = static_cast<std::uint32_t>(ik);
    }
    return count;
}

}  // namespace engine::nav
