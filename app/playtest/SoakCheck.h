#pragma once
// The judgement of a long run: after a warm-up (first loads fill caches and pools), nothing the engine counts
// may grow from one attempt to the next, and memory may not trend upwards.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/playtest/EngineCounters.h"

namespace playtest {

// `series` holds one reading per attempt so far, all taken at the same point of an attempt (`where`, such as
// "after the reload"). After the first `warmup` readings, each count must stay at or below the highest it
// reached during the warm-up; the message names the count, the attempt and both values. `labels[i]` names the
// attempt of `series[i]` ("attempt 17 (level 2, seed 2)").
std::optional<std::string> CheckCountGrowth(const std::vector<EngineCounters>& series, int warmup,
                                            const std::string& where, const std::vector<std::string>& labels);

// `bytes` holds one memory reading per attempt (-1: unknown, skipped). After the warm-up the median of the
// last third of the readings may exceed the median of the first third by at most `toleranceBytes`; it needs
// six readings after the warm-up to judge at all.
std::optional<std::string> CheckMemoryTrend(const std::vector<std::int64_t>& bytes, int warmup,
                                            std::int64_t toleranceBytes, const std::string& what);

}  // namespace playtest
