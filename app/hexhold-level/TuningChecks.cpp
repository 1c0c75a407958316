/*
 * Tests the numbers of a level or a game configuration against small rule tables and returns a
 * Problem, with location and reason, for each one broken. CheckLevelTuning takes the settings
 * entries and cells listed in a LevelView, looks each up in the JSON by its path and passes it to
 * CheckNumbers. CheckGameConfig walks the configuration's fields itself and also checks table
 * sizes. The view has to describe the same document it is passed with, since its indexes and paths
 * are used to look into it.
 */
#include "app/hexhold-level/TuningChecks.h"

#include <cstdlib>
#include <string>

#include "engine/core/Fields.h"
#include "model/EHexType.h"

namespace leveltool {

namespace {

// The two differ only at 0: -1 breaks both, 0 breaks kPositive alone.
enum class Rule { kNotNegative, kPositive };

struct NumberRule {
    const char* field;
    Rule rule;
    const char* why;
};

constexpr const char* kInterval = "an interval must be above 0 seconds, or it acts on every frame";

const NumberRule kSettingsRules[] = {
    {"startPeopleCount", Rule::kNotNegative, "an opponent's cells cannot start with fewer than 0 units"},
    {"timeToGeneratePeople", Rule::kPositive, kInterval},
    {"timeToBuyCell", Rule::kPositive, kInterval},
    {"timeToRandomAttack", Rule::kPositive, kInterval},
    {"timeToWinAttack", Rule::kPositive, kInterval},
    {"timeToSendAlias", Rule::kPositive, kInterval},
};

// Used for both places a cell can carry these values: its "set" block and its own component list.
const NumberRule kCellRules[] = {
    {"maxPeopleCount", Rule::kNotNegative, "the cap on a cell's units cannot be negative"},
    {"timeToGeneratePeople", Rule::kPositive, kInterval},
    {"timeToGenerateGem", Rule::kPositive, kInterval},
};

// `object`'s numbers against the rules; `path` is where the object is written.
void CheckNumbers(const Json& object, const std::string& path, const NumberRule* begin, const NumberRule* end,
                  const std::string& about, std::vector<Problem>& out) {
    // Callers pass array items and looked-up values without testing their kind, so anything but an
    // object is passed over here.
    if (!object.is_object()) {
        return;
    }
    for (const NumberRule* r = begin; r != end; ++r) {
        const auto it = object.find(r->field);
        if (it == object.end() || !it->is_number()) {
            continue;  // missing keeps the class default; a non-number is the engine load's to report
        }
        const double value = it->get<double>();
        const bool bad = r->rule == Rule::kPositive ? !(value > 0.0) : value < 0.0;
        if (bad) {
            const std::string location = path + "." + r->field;
            // `about` brings its own leading space and brackets, or is empty. A value of 0 in the
            // third entry of a table reads "fields.gemGenerationSpeedUpgrades[2].value is 0: an
            // interval must be ...".
            out.push_back({location, location + " is " + it->dump() + about + ": " + r->why});
        }
    }
}

// "children[4].children[1]" as written in the document; null when the path leads nowhere.
const Json* NodeAt(const Json& document, const std::string& path) {
    // For "children[4].children[1]" the first pass reads index 4, finds the bracket at 10 and
    // moves `at` to 11, then past the dot to 12; the second reads index 1 and ends at 23, the
    // path's length. An empty path gives the document itself. The pointer returned points into
    // `document`, so it is good only while that stays alive and unchanged.
    const Json* node = &document;
    std::size_t at = 0;
    while (at < path.size()) {
        const std::size_t open = path.find("children[", at);
        // The step has to begin exactly at `at`; a match further on means other text lies between,
        // and no match gives npos, which differs too.
        if (open != at) {
            return nullptr;
        }
        const std::size_t close = path.find(']', open);
        if (close == std::string::npos) {
            return nullptr;
        }
        // 9 is the length of "children[", so parsing begins at the first digit and stops at the
        // bracket.
        const std::size_t index = std::strtoul(path.c_str() + open + 9, nullptr, 10);
        const auto children = node->find("children");
        if (children == node->end() || !children->is_array() || index >= children->size()) {
            return nullptr;
        }
        node = &(*children)[index];
        at = close + 1;
        if (at < path.size() && path[at] == '.') {
            ++at;
        }
    }
    return node;
}

}  // namespace

std::vector<Problem> CheckLevelTuning(const Json& level, const LevelView& view) {
    std::vector<Problem> out;
    // A negative index skips the settings entries only; the cells below are still checked.
    if (view.levelComponent >= 0) {
        const Json& lc = level["components"][static_cast<std::size_t>(view.levelComponent)];
        for (const SettingsEntry& e : view.settings) {
            // The entry's place is the number after the last '[' of its path: one ending in
            // "levelSettings[2]" gives 2.
            const std::size_t index = std::strtoul(e.path.c_str() + e.path.rfind('[') + 1, nullptr, 10);
            const std::string about = e.enemy.empty() ? std::string() : " (opponent " + e.enemy + ")";
            CheckNumbers(lc["levelSettings"][index], e.path, std::begin(kSettingsRules),
                         std::end(kSettingsRules), about, out);
        }
    }
    for (const CellInfo& cell : view.cells) {
        const Json* node = NodeAt(level, cell.path);
        if (node == nullptr) {
            continue;
        }
        const std::string about = " (" + DescribeCell(cell) + ")";
        // The "set" block and the component list are checked independently, so one cell can yield
        // problems from both, each under its own location.
        if (const auto set = node->find("set"); set != node->end() && set->is_object()) {
            if (const auto hex = set->find("HexComponent"); hex != set->end()) {
                CheckNumbers(*hex, cell.path + ".set.HexComponent", std::begin(kCellRules),
                             std::end(kCellRules), about, out);
            }
        }
        if (const auto components = node->find("components");
            components != node->end() && components->is_array()) {
            for (std::size_t i = 0; i < components->size(); ++i) {
                const Json& c = (*components)[i];
                const auto type = c.is_object() ? c.find("type") : c.end();
                // The object test comes first so that an item of another kind is dropped before
                // `type` is read.
                if (c.is_object() && type != c.end() && type->is_string() && *type == "HexComponent") {
                    CheckNumbers(c, cell.path + ".components[" + std::to_string(i) + "]",
                                 std::begin(kCellRules), std::end(kCellRules), about, out);
                }
            }
        }
    }
    return out;
}

// Looks at the type name alone. A configuration without usable "fields" still counts as one, and
// CheckGameConfig then reports what is missing.
bool IsGameConfig(const Json& document) {
    if (!document.is_object()) {
        return false;
    }
    const auto type = document.find("type");
    return type != document.end() && type->is_string() && *type == "GameConfig";
}

std::vector<Problem> CheckGameConfig(const Json& config) {
    std::vector<Problem> out;
    const auto fields = config.find("fields");
    if (fields == config.end() || !fields->is_object()) {
        out.push_back({"fields", "fields: expected the configuration's values as an object"});
        // Everything below reads from `fields`, so this is the one problem that ends the check
        // early.
        return out;
    }
    // Only the rule for "value" varies between the upgrade tables; "cost" has the same rule in all
    // of them.
    struct Table {
        const char* field;
        Rule valueRule;
        const char* valueWhy;
    };
    const Table tables[] = {
        {"startUnitsUpgrades", Rule::kNotNegative, "a player cell cannot start with fewer than 0 units"},
        {"unitGenerationSpeedUpgrades", Rule::kPositive, kInterval},
        {"gemGenerationSpeedUpgrades", Rule::kPositive, kInterval},
    };
    for (const Table& t : tables) {
        const std::string path = std::string("fields.") + t.field;
        const auto it = fields->find(t.field);
        if (it == fields->end() || !it->is_array() || it->empty()) {
            out.push_back({path, path +
                                     " is empty or missing: every player starts on its first entry, so the "
                                     "table needs at least one"});
            // An unusable table gives a single problem, and the remaining tables are still
            // checked.
            continue;
        }
        for (std::size_t i = 0; i < it->size(); ++i) {
            // Built anew for each entry because the first rule comes from the current table. An
            // entry lacking "value" or "cost" is not reported here, as CheckNumbers skips absent
            // fields.
            const NumberRule rules[] = {{"value", t.valueRule, t.valueWhy},
                                        {"cost", Rule::kNotNegative, "a negative cost would pay the player"}};
            CheckNumbers((*it)[i], path + "[" + std::to_string(i) + "]", std::begin(rules), std::end(rules),
                         "", out);
        }
    }
    const NumberRule costRule[] = {{"hexCost", Rule::kNotNegative, "a negative cost would pay the player"}};
    CheckNumbers(*fields, "fields", std::begin(costRule), std::end(costRule), "", out);
    // Counted from the enum's listed values, so an owner added to that list raises the required
    // number of colours without a change here.
    const std::size_t owners = engine::EnumTraits<EHexType>::Info().values.size();
    const auto colours = fields->find("hexSettings");
    if (colours == fields->end() || !colours->is_array() || colours->size() < owners) {
        // A missing or non-array "hexSettings" counts as 0 entries, so it shares the message for a
        // short one. Extra entries beyond the number of owners are accepted.
        const std::size_t given = colours != fields->end() && colours->is_array() ? colours->size() : 0;
        out.push_back({"fields.hexSettings", "fields.hexSettings has " + std::to_string(given) + " entr" +
                                                 (given == 1 ? "y" : "ies") + ": it needs one per owner (" +
                                                 std::to_string(owners) + "), indexed by the owner's value"});
    }
    return out;
}

}  // namespace leveltool
