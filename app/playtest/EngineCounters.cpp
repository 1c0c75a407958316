/*
 * Takes a snapshot of engine object counts and process memory, to be compared with later snapshots
 * or printed as JSON. ReadEngineCounters fills the list of named counts and the two byte figures;
 * Get and Json then read only what was stored. How memory is measured is chosen at compile time by
 * sanitizer, C library and platform, and -1 stands for a figure that could not be had.
 */
#include "app/playtest/EngineCounters.h"

#include <cstddef>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/loop/Routines.h"
#include "engine/signals/Signals.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The inner test is nested because a preprocessor without __has_feature could not parse the call,
// even behind a defined() check on the same line.
#define HEXHOLD_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define HEXHOLD_ASAN 1
#endif

#if defined(HEXHOLD_ASAN)
// From the sanitizer runtime (its header is not installed with every compiler).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <unistd.h>
#endif

namespace playtest {

namespace {

std::int64_t HeapBytes() {
#if defined(HEXHOLD_ASAN)
    return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#elif defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    // Blocks the allocator maps directly from the system are not part of uordblks, so both are
    // added: 3 MB in the arenas and 5 MB mapped give 8 MB.
    return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
#else
    return -1;
#endif
}

std::int64_t ResidentBytes() {
#if defined(__linux__)
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) {
        return -1;
    }
    long long size = 0;
    long long resident = 0;
    // The first two fields of statm are the total and the resident size, both in pages. With
    // 4096-byte pages, 2500 resident pages become 10240000 bytes. The total is read only to get
    // past it.
    const int read = std::fscanf(statm, "%lld %lld", &size, &resident);
    std::fclose(statm);
    return read == 2 ? static_cast<std::int64_t>(resident) * sysconf(_SC_PAGESIZE) : -1;
#else
    return -1;
#endif
}

}  // namespace

// Searches by the text of the name. The result is -1 for a name that was not collected, which
// keeps it apart from a real count of 0. The two memory figures are fields, not counts, so they
// are not found here.
std::int64_t EngineCounters::Get(const std::string& name) const {
    for (const Count& count : counts) {
        if (name == count.name) {
            return count.value;
        }
    }
    return -1;
}

std::string EngineCounters::Json() const {
    std::string out = "{";
    for (const Count& count : counts) {
        // Each count can end in a comma because heapBytes follows even when the list is empty.
        // Names go in unescaped, so they must not hold quotes or backslashes.
        out += "\"" + std::string(count.name) + "\":" + std::to_string(count.value) + ",";
    }
    out += "\"heapBytes\":" + std::to_string(heapBytes) +
           ",\"residentBytes\":" + std::to_string(residentBytes) + "}";
    return out;
}

// A null scene is allowed: the list then stops after the tweens, and Get gives -1 for uiListeners,
// sceneContexts and routines.
EngineCounters ReadEngineCounters(engine::Scene* scene) {
    EngineCounters counters;
    counters.counts.push_back({"liveObjects", static_cast<std::int64_t>(engine::Object::LiveCount())});
    counters.counts.push_back(
        {"signalListeners", static_cast<std::int64_t>(engine::Signals::ListenerTotal())});
    counters.counts.push_back({"tweens", engine::TweenManager::Instance().ActiveCount()});
    if (scene != nullptr) {
        std::int64_t uiListeners = 0;
        for (const engine::Button* button : scene->FindObjectsOfType<engine::Button>(true)) {
            uiListeners += static_cast<std::int64_t>(button->onClick.ListenerCount() +
                                                     button->onPointerDown.ListenerCount());
        }
        counters.counts.push_back({"uiListeners", uiListeners});
        counters.counts.push_back({"sceneContexts", static_cast<std::int64_t>(scene->Context().Size())});
        const engine::Routines* routines = engine::Routines::Current();
        // With a scene but no current Routines object the count is 0, not a missing entry.
        counters.counts.push_back(
            {"routines", routines != nullptr ? static_cast<std::int64_t>(routines->Count()) : 0});
    }
    counters.heapBytes = HeapBytes();
    counters.residentBytes = ResidentBytes();
    return counters;
}

}  // namespace playtest
