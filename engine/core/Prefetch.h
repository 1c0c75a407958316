#pragma once
// Cache hints for loops over objects scattered on the heap: only hints, nothing is read through them, so they
// may point anywhere (a dead object, one past the end).
#include <cstddef>

namespace engine {

inline void Prefetch(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

// The first `bytes` of an object, however it lies across cache lines (objects are not aligned to lines).
template <std::size_t bytes>
void PrefetchBytes(const void* object) {
    // A fixed count, so the compiler writes the prefetches out; the last may ask for the line past the end.
    constexpr std::size_t kLine = 64;
    constexpr std::size_t kLines = (bytes + kLine - 1) / kLine + 1;
    const char* base = static_cast<const char*>(object);
    for (std::size_t k = 0; k < kLines; ++k) {
        Prefetch(base + k * kLine);
    }
}

// Every cache line the object touches.
template <class T>
void PrefetchObject(const T* object) {
    PrefetchBytes<sizeof(T)>(object);
}

}  // namespace engine
