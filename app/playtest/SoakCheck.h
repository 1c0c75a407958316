#pragma once
// The judgement of a long run: after a warm-up (first loads fill caches and pools), nothing the engine counts
// may grow from one attempt to the next, and memory may not trend upwards.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/playtest/EngineCounters.h"

namespace playtest {

// The readings of one point of an attempt (`where`, such as "after the reload"), attempt after attempt. The
// first `warmup` readings set each count's ceiling, the highest it reached in them; a later reading above it
// is a failure naming the count, the point, the attempt (`label`, such as "attempt 17 (level 2, seed 2)") and
// both values. Only the ceilings are kept, so a long run's own bookkeeping does not grow with it.
class CountCeiling {
  public:
    explicit CountCeiling(int warmup) : warmup_(warmup < 1 ? 1 : warmup) {}

    std::optional<std::string> Add(const EngineCounters& reading, const std::string& where,
                                   const std::string& label);

  private:
    int warmup_;
    int seen_ = 0;
    std::vector<EngineCounters::Count> ceilings_;
};

// `bytes` holds one memory reading per attempt (-1: unknown, skipped). After the warm-up the median of the
// last third of the readings may exceed the median of the first third by at most `toleranceBytes`; it needs
// six readings after the warm-up to judge at all.
std::optional<std::string> CheckMemoryTrend(const std::vector<std::int64_t>& bytes, int warmup,
                                            std::int64_t toleranceBytes, const std::string& what);

}  // namespace playtest
