#pragma once
// What a long run reads between attempts to tell a leak from a level: the engine's live objects, listeners,
// tweens, routines and scene contexts, and the process's heap and resident memory. Cheap enough to read after
// every attempt.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace playtest {

struct EngineCounters {
    // Counts, by the names a report and a failure use.
    struct Count {
        const char* name;
        std::int64_t value;
    };
    std::vector<Count> counts;
    // Bytes the allocator hands out now (under AddressSanitizer its own count, quarantine left out), and the
    // process's resident set; -1 where the platform cannot tell.
    std::int64_t heapBytes = -1;
    std::int64_t residentBytes = -1;

    std::int64_t Get(const std::string& name) const;
    // {"liveObjects":...,...,"heapBytes":...,"residentBytes":...}
    std::string Json() const;
};

// Live objects and signal listeners always; with a scene also its UI listeners (every button's click and
// pointer-down), scene contexts, running tweens and routines.
EngineCounters ReadEngineCounters(engine::Scene* scene);

}  // namespace playtest
