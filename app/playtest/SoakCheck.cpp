/*
 * Judges the readings of a long run in two separate ways, each returning nothing when all is well
 * and a finished sentence for the report otherwise. Counts are held to ceilings learned over the
 * first calls of `Add`, so a `CountCeiling` must be fed its readings in attempt order and serve a
 * single point of the attempt. Memory is judged from the whole series at once, with no state kept,
 * by comparing medians so that one odd reading does not decide the outcome.
 */
#include "app/playtest/SoakCheck.h"

#include <algorithm>
#include <cstdio>

namespace playtest {

namespace {

// Sorts its own copy. An even size gives the upper of the two middle values ({1, 2, 3, 4} gives
// 3); an empty vector is not allowed.
std::int64_t Median(std::vector<std::int64_t> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string Megabytes(std::int64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

}  // namespace

std::optional<std::string> CountCeiling::Add(const EngineCounters& reading, const std::string& where,
                                             const std::string& label) {
    // With a warm-up of 3, `seen_` is 0, 1 and 2 for the learning calls; the fourth reading is the
    // first one judged, and ceilings stay fixed from then on.
    if (seen_++ < warmup_) {
        for (const EngineCounters::Count& count : reading.counts) {
            auto known = std::find_if(
                ceilings_.begin(), ceilings_.end(),
                [&](const EngineCounters::Count& c) { return std::string(c.name) == count.name; });
            if (known == ceilings_.end()) {
                ceilings_.push_back(count);
            } else {
                known->value = std::max(known->value, count.value);
            }
        }
        return std::nullopt;
    }
    // Equal to the ceiling still passes: with a ceiling of 120, 121 is the first value to fail.
    // Only the first count found above its ceiling is named.
    for (const EngineCounters::Count& ceiling : ceilings_) {
        const std::int64_t value = reading.Get(ceiling.name);
        if (value > ceiling.value) {
            return std::string(ceiling.name) + " grew " + where + " of " + label + ": " +
                   std::to_string(value) + ", at most " + std::to_string(ceiling.value) +
                   (warmup_ == 1 ? " in the first reading"
                                 : " in the first " + std::to_string(warmup_) + " readings") +
                   " taken there";
        }
    }
    return std::nullopt;
}

std::optional<std::string> CheckMemoryTrend(const std::vector<std::int64_t>& bytes, int warmup,
                                            std::int64_t toleranceBytes, const std::string& what) {
    std::vector<std::int64_t> after;
    // Attempt numbers from 1, kept beside the readings because skipped unknown ones would shift
    // the positions.
    std::vector<std::size_t> attempts;
    for (std::size_t i = static_cast<std::size_t>(std::max(warmup, 0)); i < bytes.size(); ++i) {
        if (bytes[i] >= 0) {
            after.push_back(bytes[i]);
            attempts.push_back(i + 1);
        }
    }
    if (after.size() < 6) {
        return std::nullopt;
    }
    // With 15 known readings and a warm-up of 3, 12 remain and a third is 4: attempts 4-7 are
    // compared with 12-15. The minimum of six gives each third at least two readings.
    const std::size_t third = after.size() / 3;
    const std::int64_t early = Median(std::vector<std::int64_t>(after.begin(), after.begin() + third));
    const std::int64_t late = Median(std::vector<std::int64_t>(after.end() - third, after.end()));
    if (late - early <= toleranceBytes) {
        return std::nullopt;
    }
    return what + " trends upwards: the median of attempts " + std::to_string(attempts.front()) + "-" +
           std::to_string(attempts[third - 1]) + " is " + Megabytes(early) + ", of attempts " +
           std::to_string(attempts[after.size() - third]) + "-" + std::to_string(attempts.back()) + " " +
           Megabytes(late) + " (" + Megabytes(late - early) + " more; " + Megabytes(toleranceBytes) +
           " allowed)";
}

}  // namespace playtest
