#pragma once
// Where engine objects live. Units arrive by the thousand at the height of a fight and each takes a dozen
// and a half objects down with it; the general heap made freeing them cost more than the rest of their
// teardown. Objects up to kLargestPooled bytes come from free lists, one per size in steps of 16 bytes,
// carved out of large blocks: freeing one puts it back on its list, where the next object of that size finds
// it. The blocks are kept for the next objects, never handed back.
//
// Nothing here is ever walked, so where an object lives cannot leak into any order; and a reused address
// says nothing about identity (WeakRef and FindById go by instance id). Builds with AddressSanitizer take
// every object from the general heap instead, so a use after free is still caught there.
//
// Objects are made on the main thread only (the id counter and the live-object table already need that).
#include <cstddef>

namespace engine::detail {

inline constexpr std::size_t kLargestPooled = 1024;

// True when objects come from the free lists (false under AddressSanitizer).
bool ObjectMemoryPooled();

// `size` bytes aligned for any object; never null (throws std::bad_alloc like operator new).
void* AllocateObject(std::size_t size);
// Gives back what AllocateObject(size) returned, with the same size.
void FreeObject(void* memory, std::size_t size) noexcept;

// An allocator over the same free lists, for the short lists every object carries (a game object's
// components): they die with their object, by the thousand in a frame. Longer lists take the general heap.
template <class T>
struct ObjectAllocator {
    using value_type = T;
    ObjectAllocator() = default;
    template <class U>
    ObjectAllocator(const ObjectAllocator<U>& /*other*/) {}  // NOLINT(google-explicit-constructor)
    T* allocate(std::size_t n) { return static_cast<T*>(AllocateObject(n * sizeof(T))); }
    void deallocate(T* memory, std::size_t n) noexcept { FreeObject(memory, n * sizeof(T)); }
    template <class U>
    bool operator==(const ObjectAllocator<U>& /*other*/) const {
        return true;
    }
};

}  // namespace engine::detail
