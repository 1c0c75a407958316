// The long run's judgement: counts may not pass what they reached in the warm-up, memory may not trend
// upwards; a failure names what grew, where and in which attempt.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/playtest/SoakCheck.h"

namespace playtest {
namespace {

// The object count stays at 35 in every reading, so only the listener count can trip the ceiling.
EngineCounters Reading(std::int64_t listeners) {
    EngineCounters counters;
    counters.counts.push_back({"liveObjects", 35});
    counters.counts.push_back({"signalListeners", listeners});
    return counters;
}

// The ceiling is the highest warm-up reading, and equalling it is allowed. With {9, 11, 10, 9} and
// a warm-up of 2 the ceiling is 11, so 10 and 9 pass; with {9, 9, 9, 10} it is 9 and the fourth
// reading fails.
TEST(SoakCheckTest, ACountMayNotPassWhatItReachedInTheWarmUp) {
    struct Case {
        const char* name;
        std::vector<std::int64_t> listeners;
        int warmup;
        std::optional<std::string> failure;
    };
    const std::vector<Case> cases = {
        {"steady", {9, 9, 9, 9, 9}, 2, std::nullopt},
        {"settles within the warm-up", {7, 9, 9, 9}, 2, std::nullopt},
        {"falls back below the warm-up's highest", {9, 11, 10, 9}, 2, std::nullopt},
        {"one more after the warm-up",
         {9, 9, 9, 10},
         2,
         "signalListeners grew after the reload of attempt 4 (level 4, seed 1): 10, at most 9 in the first 2 "
         "readings taken there"},
        {"against a single first reading",
         {9, 10},
         1,
         "signalListeners grew after the reload of attempt 2 (level 2, seed 1): 10, at most 9 in the first "
         "reading taken there"},
        {"not judged before the warm-up is over", {1, 5}, 2, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The ceiling remembers earlier readings, so each case needs its own.
        CountCeiling ceiling(c.warmup);
        std::optional<std::string> failure;
        // Stops at the first failure, since a further Add would overwrite the message that is
        // compared below.
        for (std::size_t i = 0; i < c.listeners.size() && !failure; ++i) {
            failure = ceiling.Add(
                Reading(c.listeners[i]), "after the reload",
                "attempt " + std::to_string(i + 1) + " (level " + std::to_string(i + 1) + ", seed 1)");
        }
        EXPECT_EQ(failure, c.failure);
    }
}

// The first two readings are warm-up and are left out, which is why the 90 in the first case does
// no harm. The spike of 80 falls in attempt 6, between the early and the late attempts that are
// compared. Five readings leave only three after the warm-up, too few to judge even though they
// rise by 20 MB.
TEST(SoakCheckTest, MemoryMayWanderWithinTheToleranceButNotTrendUpwards) {
    constexpr std::int64_t kMb = 1024 * 1024;
    struct Case {
        const char* name;
        std::vector<std::int64_t> megabytes;
        bool fails;
    };
    const std::vector<Case> cases = {
        {"flat with noise", {90, 50, 51, 49, 52, 50, 51, 49, 50, 52}, false},
        {"a warm-up that fills caches", {10, 40, 50, 50, 50, 50, 50, 50, 50, 50}, false},
        {"a spike in the middle", {50, 50, 50, 50, 50, 80, 50, 50, 50, 50}, false},
        {"rising a little each attempt", {50, 50, 51, 52, 53, 54, 55, 56, 57, 58}, true},
        {"too few readings to judge", {50, 60, 70, 80, 90}, false},
        {"unknown readings are skipped", {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::int64_t> bytes;
        for (std::int64_t mb : c.megabytes) {
            // -1 marks an unknown reading and must stay exactly -1; scaling it would turn the mark
            // into another negative number.
            bytes.push_back(mb < 0 ? -1 : mb * kMb);
        }
        const std::optional<std::string> failure = CheckMemoryTrend(bytes, 2, 4 * kMb, "heap memory");
        EXPECT_EQ(failure.has_value(), c.fails) << failure.value_or("");
    }
    // Attempts 3-4 read 51 and 52 MB, attempts 9-10 read 57 and 58. The median of two is the
    // higher one, so the growth is 58 - 52 = 6 MB, above the 4 MB allowed.
    const std::optional<std::string> rising = CheckMemoryTrend(
        {50 * kMb, 50 * kMb, 51 * kMb, 52 * kMb, 53 * kMb, 54 * kMb, 55 * kMb, 56 * kMb, 57 * kMb, 58 * kMb},
        2, 4 * kMb, "heap memory");
    ASSERT_TRUE(rising.has_value());
    EXPECT_EQ(
        *rising,
        "heap memory trends upwards: the median of attempts 3-4 is 52.0 MB, of attempts 9-10 58.0 MB (6.0 MB "
        "more; 4.0 MB allowed)");
}

}  // namespace
}  // namespace playtest
