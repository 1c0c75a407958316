#pragma once
// The checks `hexhold-level validate` runs on one level read from its JSON. Each problem is one sentence that
// names the cell (by name and position), the tuning entry or the field it is about, so a designer can find it
// in the file; `location` is the JSON path the problem concerns (empty when it concerns the whole level).
#include <string>
#include <vector>

#include "app/hexhold-level/LevelDocument.h"

namespace leveltool {

struct Problem {
    std::string location;
    std::string text;
};

// The owner names a level may use, from EHexType, and which of them are computer opponents.
struct HexTypeNames {
    std::vector<std::string> all;
    std::vector<std::string> opponents;
    static HexTypeNames FromModel();
    bool Known(const std::string& name) const;
    bool IsOpponent(const std::string& name) const;
};

std::vector<Problem> CheckLevel(const LevelView& level, const HexTypeNames& names);

}  // namespace leveltool
