#include "engine/core/ObjectMemory.h"

#include <array>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define HEXHOLD_OBJECTS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HEXHOLD_OBJECTS_FROM_HEAP 1
#endif
#endif

namespace engine::detail {

#if !defined(HEXHOLD_OBJECTS_FROM_HEAP)
namespace {

constexpr std::size_t kGrain = 16;
static_assert(kGrain >= alignof(std::max_align_t) && kGrain % alignof(std::max_align_t) == 0);
static_assert(kLargestPooled % kGrain == 0);
constexpr std::size_t kSizes = kLargestPooled / kGrain;
// Large enough that carving is rare, small enough that a scene with few objects does not notice.
constexpr std::size_t kBlockBytes = 64 * 1024;

struct FreeEntry {
    FreeEntry* next;
};

struct Pools {
    std::array<FreeEntry*, kSizes> free{};
    char* carve = nullptr;
    std::size_t carveLeft = 0;
};

// Constant-initialized and trivially destroyed: usable by objects made or freed by other statics before
// or after this file's dynamic initialization and destruction, and no guard to check on every call.
constinit Pools g_pools{};

std::size_t SizeIndex(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / kGrain;
}

void* Carve(Pools& pools, std::size_t bytes) {
    if (pools.carveLeft < bytes) {
        // The rest of the old block stays unused: at most one object's worth per block.
        pools.carve = static_cast<char*>(::operator new(kBlockBytes));
        pools.carveLeft = kBlockBytes;
    }
    void* memory = pools.carve;
    pools.carve += bytes;
    pools.carveLeft -= bytes;
    return memory;
}

}  // namespace
#endif

bool ObjectMemoryPooled() {
#if defined(HEXHOLD_OBJECTS_FROM_HEAP)
    return false;
#else
    return true;
#endif
}

void* AllocateObject(std::size_t size) {
#if defined(HEXHOLD_OBJECTS_FROM_HEAP)
    return ::operator new(size);
#else
    if (size > kLargestPooled) {
        return ::operator new(size);
    }
    Pools& pools = g_pools;
    const std::size_t index = SizeIndex(size);
    if (FreeEntry* entry = pools.free[index]) {
        pools.free[index] = entry->next;
        return entry;
    }
    return Carve(pools, (index + 1) * kGrain);
#endif
}

void FreeObject(void* memory, std::size_t size) noexcept {
    if (memory == nullptr) {
        return;
    }
#if defined(HEXHOLD_OBJECTS_FROM_HEAP)
    ::operator delete(memory);
    (void)size;
#else
    if (size > kLargestPooled) {
        ::operator delete(memory);
        return;
    }
    Pools& pools = g_pools;
    const std::size_t index = SizeIndex(size);
    auto* entry = static_cast<FreeEntry*>(memory);
    entry->next = pools.free[index];
    pools.free[index] = entry;
#endif
}

}  // namespace engine::detail
