#include "app/playtest/SoakCheck.h"

#include <algorithm>
#include <cstdio>

namespace playtest {

namespace {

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

std::optional<std::string> CheckCountGrowth(const std::vector<EngineCounters>& series, int warmup,
                                            const std::string& where,
                                            const std::vector<std::string>& labels) {
    const std::size_t warm = static_cast<std::size_t>(std::max(warmup, 1));
    if (series.size() <= warm) {
        return std::nullopt;
    }
    const EngineCounters& latest = series.back();
    const std::size_t at = series.size() - 1;
    for (const EngineCounters::Count& count : latest.counts) {
        std::int64_t highest = -1;
        for (std::size_t i = 0; i < warm; ++i) {
            highest = std::max(highest, series[i].Get(count.name));
        }
        if (highest >= 0 && count.value > highest) {
            return std::string(count.name) + " grew " + where + " of " +
                   (at < labels.size() ? labels[at] : "attempt " + std::to_string(at + 1)) + ": " +
                   std::to_string(count.value) + ", at most " + std::to_string(highest) + " in the first " +
                   std::to_string(warm) + (warm == 1 ? " reading" : " readings") + " taken there";
        }
    }
    return std::nullopt;
}

std::optional<std::string> CheckMemoryTrend(const std::vector<std::int64_t>& bytes, int warmup,
                                            std::int64_t toleranceBytes, const std::string& what) {
    std::vector<std::int64_t> after;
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
