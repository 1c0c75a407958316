/*
 * Maps haptic patterns to text names and back by a linear scan of one table, and builds the list
 * of patterns from that same table. A pattern without a row would be named "unknown" and be absent
 * from the list.
 */
#include "engine/services/Haptics.h"

namespace engine {

namespace {

struct NamedPattern {
    HapticPattern pattern;
    std::string_view name;
};

// Keep the rows in the enumeration's declaration order: AllHapticPatterns passes their order on
// unchanged.
constexpr NamedPattern kPatterns[] = {
    {HapticPattern::Success, "success"},
    {HapticPattern::Warning, "warning"},
    {HapticPattern::Failure, "failure"},
    {HapticPattern::LightImpact, "light_impact"},
    {HapticPattern::MediumImpact, "medium_impact"},
    {HapticPattern::HeavyImpact, "heavy_impact"},
    {HapticPattern::SoftImpact, "soft_impact"},
    {HapticPattern::RigidImpact, "rigid_impact"},
    {HapticPattern::Selection, "selection"},
};

}  // namespace

std::string_view PatternName(HapticPattern pattern) {
    for (const auto& entry : kPatterns) {
        if (entry.pattern == pattern) {
            return entry.name;
        }
    }
    return "unknown";
}

std::optional<HapticPattern> PatternFromName(std::string_view name) {
    for (const auto& entry : kPatterns) {
        if (entry.name == name) {
            return entry.pattern;
        }
    }
    // "unknown" has no row, so PatternName's fallback text ends here too.
    return std::nullopt;
}

const std::vector<HapticPattern>& AllHapticPatterns() {
    // Built on the first call, then shared by reference.
    static const std::vector<HapticPattern> all = [] {
        std::vector<HapticPattern> out;
        for (const auto& entry : kPatterns) {
            out.push_back(entry.pattern);
        }
        return out;
    }();
    return all;
}

}  // namespace engine
