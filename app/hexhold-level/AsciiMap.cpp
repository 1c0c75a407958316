/*
 * Turns a level drawn as text into the JSON of a level template. A header of `key: value` lines
 * gives name, reward, limits, tutorial points and opponent settings; after `map:` each character
 * is a hex cell. MapReader splits the text into lines, reads header and board into its fields, and
 * builds the JSON from them if no error was recorded. Problems are collected with their line
 * numbers instead of ending the run at the first one, so one pass can report many.
 */
#include "app/hexhold-level/AsciiMap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <sstream>

#include "app/hexhold-level/BoardGeometry.h"
#include "app/hexhold-level/LevelInit.h"
#include "app/hexhold-level/RecordJson.h"
#include "model/LevelSettings.h"

namespace leveltool {

namespace {

// Applies to cells whose character has no `max <cell>` line, as long as no plain `max` line
// replaces it.
constexpr int kDefaultMaxPeople = 15;
const char* const kCellTemplate = "prefabs/hex_cell";

// One drawn character. x and z are first measured from column 0, row 0 of the map; Build then
// shifts them so that the chosen centre becomes the origin.
struct MapCell {
    int column;
    int row;
    char glyph;
    std::string hexType;
    double x = 0.0;
    double z = 0.0;
};

// A cell named in the header by column and row, both counted from 0; row 0 is the line right after
// `map:`. It is resolved against the board later, so the header line is kept for the error
// message.
struct GridRef {
    int line = 0;  // header line it was given on
    int column = 0;
    int row = 0;
};

// The null result doubles as the validity test for cell characters, both on the board and in `max
// <cell>`. An 'x' is a real cell of type inactive, unlike a space, which produces nothing.
const char* HexTypeOf(char glyph) {
    switch (glyph) {
        case 'P':
            return "player";
        case 'E':
            return "enemy";
        case '1':
            return "enemy_1";
        case '2':
            return "enemy_2";
        case '.':
            return "purchased";
        case 'x':
            return "inactive";
        default:
            return nullptr;
    }
}

std::string Trim(std::string_view s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) {
        ++b;
    }
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) {
        --e;
    }
    return std::string(s.substr(b, e - b));
}

// The whole text must be consumed, so "12abc" is refused. The finite check also refuses "inf",
// "nan" and overflowing input such as "1e999", which strtod turns into infinity.
std::optional<double> Number(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

// Works on the parsed value, not the spelling: "3.0" and "1e3" pass, "3.5" does not. The range
// check comes before the cast because converting an out-of-range double to int is undefined; it is
// symmetric, so -2147483648 is refused too.
std::optional<int> WholeNumber(const std::string& text) {
    const auto v = Number(text);
    if (!v || std::trunc(*v) != *v || std::fabs(*v) > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(*v);
}

double Round4(double v) {
    const double r = std::round(v * 10000.0) / 10000.0;
    // A value such as -0.00003 rounds to -0, which compares equal to 0 and is therefore replaced
    // by plain 0.
    return r == 0.0 ? 0.0 : r;  // no -0 in files
}

// Holds the state of one conversion. The steps depend on each other through the fields: the header
// sets mapStart_, the board reader fills cells_ from there, and Build needs both. Run moves the
// errors out, so a reader serves for a single run.
class MapReader {
  public:
    explicit MapReader(std::string_view text) {
        std::size_t start = 0;
        // The comparison includes the end of the text, so a final newline yields one more, empty
        // line and empty text yields one line. Entry i of lines_ is line i + 1 of the text, which
        // the error messages rely on.
        while (start <= text.size()) {
            const std::size_t end = text.find('\n', start);
            std::string line(
                text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            lines_.push_back(std::move(line));
            if (end == std::string_view::npos) {
                break;
            }
            start = end + 1;
        }
    }

    MapResult Run() {
        ReadHeader();
        ReadBoard();
        MapResult result;
        // Build may assume a clean read, in particular that cells_ is not empty. The board is read
        // even after header errors so that both kinds are reported together.
        if (errors_.empty()) {
            Build(result.level);
        }
        result.errors = std::move(errors_);
        return result;
    }

  private:
    void Error(int line, const std::string& text) {
        errors_.push_back(line > 0 ? "line " + std::to_string(line) + ": " + text : text);
    }

    // Reads up to the `map:` line. A repeated name, reward, max, center or tutor line replaces the
    // earlier one, whereas a second line for the same opponent is an error.
    void ReadHeader() {
        const std::vector<RecordField> fields = DescribeRecord(defaults_);
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const int ln = static_cast<int>(i) + 1;
            const std::string line = Trim(lines_[i]);
            // A '#' starts a comment only at the beginning of a line; later in a line it belongs
            // to the value.
            if (line.empty() || line[0] == '#') {
                continue;
            }
            // The line must consist of `map:` alone. Text after the colon makes it an ordinary
            // key, which is then reported as unknown.
            if (line == "map:") {
                // Index of the first board row. It is at least 1, which leaves 0 free to mean that
                // no `map:` line was found.
                mapStart_ = i + 1;
                return;
            }
            const std::size_t colon = line.find(':');
            if (colon == std::string::npos) {
                Error(ln, "expected `key: value` or `map:`, got \"" + line + "\"");
                continue;
            }
            const std::string key = Trim(std::string_view(line).substr(0, colon));
            const std::string value = Trim(std::string_view(line).substr(colon + 1));
            if (key == "name") {
                name_ = value;
            } else if (key == "reward") {
                reward_ = Number(value);
                if (!reward_ || *reward_ <= 0.0) {
                    Error(ln, "reward must be a positive number, got \"" + value + "\"");
                    reward_ = 0.0;
                }
            } else if (key == "max" || key.rfind("max ", 0) == 0) {
                // The number is checked once for both forms: `max` sets the general limit, `max E`
                // the limit for the character E.
                const auto n = WholeNumber(value);
                if (!n || *n < 0) {
                    Error(ln, "maxPeopleCount must be a whole number of 0 or more, got \"" + value + "\"");
                } else if (key == "max") {
                    maxAll_ = *n;
                } else {
                    const std::string glyph = Trim(std::string_view(key).substr(4));
                    if (glyph.size() != 1 || HexTypeOf(glyph[0]) == nullptr) {
                        Error(ln,
                              "`max <cell>` names one cell character (P E 1 2 . x), got \"" + glyph + "\"");
                    } else {
                        maxByGlyph_[glyph[0]] = *n;
                    }
                }
            } else if (key == "center" || key.rfind("tutor ", 0) == 0) {
                GridRef ref;
                ref.line = ln;
                std::istringstream in(value);
                std::string extra;
                // Trying to read a third word catches surplus input: "3 4" passes, "3 4 5" does
                // not.
                if (!(in >> ref.column >> ref.row) || (in >> extra)) {
                    Error(ln, "expected `<column> <row>`, got \"" + value + "\"");
                    continue;
                }
                if (key == "center") {
                    center_ = ref;
                    continue;
                }
                const std::string which = Trim(std::string_view(key).substr(6));
                if (which != "install" && which != "attackStart" && which != "attackEnd") {
                    Error(ln, "unknown tutorial point \"" + which + "\" (install, attackStart, attackEnd)");
                    continue;
                }
                tutors_[which] = ref;
            } else if (key == "enemy" || key == "enemy_1" || key == "enemy_2") {
                ReadSettings(ln, key, value, fields);
            } else {
                Error(ln, "unknown key \"" + key + "\"");
            }
        }
        // Reached only when the loop ran out of lines, since finding `map:` returns.
        Error(0, "no `map:` line: the board follows a line `map:`");
    }

    // Parses one opponent's `field=value` pairs into a JSON object of overrides. Pairs are split
    // at white space, so none may stand around '='. Names and kinds are checked against the
    // described fields of LevelSettings, and just its int and float fields can be set. If a field
    // occurs twice, the later value wins.
    void ReadSettings(int ln, const std::string& owner, const std::string& value,
                      const std::vector<RecordField>& fields) {
        if (settings_.count(owner) != 0) {
            Error(ln, "a second line for " + owner);
            return;
        }
        Json overrides = Json::object();
        std::istringstream in(value);
        std::string pair;
        while (in >> pair) {
            const std::size_t eq = pair.find('=');
            // Without '=' eq is npos and this takes the whole pair; the first branch below then
            // reports it.
            const std::string field = pair.substr(0, eq);
            const std::string text = eq == std::string::npos ? std::string() : pair.substr(eq + 1);
            const auto f = std::find_if(fields.begin(), fields.end(),
                                        [&](const RecordField& r) { return r.name == field; });
            if (eq == std::string::npos) {
                Error(ln, "expected <field>=<value>, got \"" + pair + "\"");
            } else if (field == "enemy") {
                Error(ln, "the line's name already says which opponent it is for");
            } else if (f == fields.end() ||
                       (f->kind != RecordField::Kind::kInt && f->kind != RecordField::Kind::kFloat)) {
                std::string known;
                for (const RecordField& r : fields) {
                    if (r.kind == RecordField::Kind::kInt || r.kind == RecordField::Kind::kFloat) {
                        known += (known.empty() ? "" : ", ") + r.name;
                    }
                }
                Error(ln, "unknown LevelSettings field \"" + field + "\" (" + known + ")");
            } else if (f->kind == RecordField::Kind::kInt) {
                const auto n = WholeNumber(text);
                if (!n) {
                    Error(ln, field + " must be a whole number, got \"" + text + "\"");
                } else {
                    overrides[field] = *n;
                }
            } else {
                const auto n = Number(text);
                if (!n) {
                    Error(ln, field + " must be a number, got \"" + text + "\"");
                } else {
                    overrides[field] = FloatJson(static_cast<float>(*n));
                }
            }
        }
        settings_[owner] = SettingsLine{ln, std::move(overrides)};
    }

    // Reads one board row per line, with rows counted from the line after `map:`. Blank lines at
    // the end are dropped, but a blank line at the start or in the middle counts as a row and
    // shifts the parity of those below.
    void ReadBoard() {
        if (mapStart_ == 0) {
            return;
        }
        std::size_t last = lines_.size();
        while (last > mapStart_ && Trim(lines_[last - 1]).empty()) {
            --last;
        }
        for (std::size_t i = mapStart_; i < last; ++i) {
            const int ln = static_cast<int>(i) + 1;
            const int row = static_cast<int>(i - mapStart_);
            const std::string& line = lines_[i];
            for (std::size_t t = 0; t < line.size(); ++t) {
                const char ch = line[t];
                if (ch == ' ' || ch == '\r') {
                    continue;
                }
                // Odd rows are drawn one character further right. On row 0, text indices 0, 2, 4
                // are columns 0, 1, 2; on row 1, index 3 gives offset 2 and thus column 1.
                const int offset = static_cast<int>(t) - (row & 1);
                if (ch == '\t') {
                    Error(ln, "a tab at column " + std::to_string(t + 1) + ": draw the board with spaces");
                    continue;
                }
                if (HexTypeOf(ch) == nullptr) {
                    Error(ln, "unknown cell '" + std::string(1, ch) + "' at column " + std::to_string(t + 1) +
                                  " (P player, E enemy, 1 enemy_1, 2 enemy_2, . free slot, x hole)");
                    continue;
                }
                // A negative offset is a character at the very start of an odd row; an odd offset
                // is one that falls between two cells.
                if (offset < 0 || offset % 2 != 0) {
                    Error(ln, "'" + std::string(1, ch) + "' at column " + std::to_string(t + 1) +
                                  " sits between two cells: on " +
                                  std::string(row % 2 == 0 ? "even" : "odd") + " rows cells are at columns " +
                                  (row % 2 == 0 ? "1, 3, 5" : "2, 4, 6") + ", ... of the text");
                    continue;
                }
                MapCell cell;
                cell.column = offset / 2;
                cell.row = row;
                cell.glyph = ch;
                cell.hexType = HexTypeOf(ch);
                // Odd rows are shifted by half a cell, so column 1 of row 1 lies 1.5 spacings
                // along x. Rows further down the text go towards -z.
                cell.x = static_cast<double>(HexLayout::kCellSpacing) * (cell.column + 0.5 * (row & 1));
                cell.z = -static_cast<double>(HexLayout::kRowStep) * row;
                cells_.push_back(cell);
            }
        }
        if (cells_.empty()) {
            // As a line number counted from 1, mapStart_ is the `map:` line itself.
            Error(static_cast<int>(mapStart_), "the map draws no cell");
        }
    }

    // Finds the drawn cell at a grid position, or null where the map has a space or ends. The
    // pointer refers into cells_, which no longer grows once the board is read.
    const MapCell* CellAt(const GridRef& ref) const {
        for (const MapCell& c : cells_) {
            if (c.column == ref.column && c.row == ref.row) {
                return &c;
            }
        }
        return nullptr;
    }

    static double Dist(const MapCell& a, const MapCell& b) { return std::hypot(a.x - b.x, a.z - b.z); }

    // Compares addresses to keep a cell from neighbouring itself, so both arguments must be
    // elements of cells_, not copies. Holes have no neighbours.
    bool Adjacent(const MapCell& a, const MapCell& b) const {
        return &a != &b && a.hexType != "inactive" && b.hexType != "inactive" &&
               Dist(a, b) <= kNeighbourRadius;
    }

    // A slot qualifies if it is free and touches at least one player cell.
    bool Eligible(const MapCell& slot) const {
        return slot.hexType == "purchased" &&
               std::any_of(cells_.begin(), cells_.end(),
                           [&](const MapCell& p) { return p.hexType == "player" && Adjacent(slot, p); });
    }

    static bool IsOpponent(const std::string& t) { return t == "enemy" || t == "enemy_1" || t == "enemy_2"; }

    // The three cells the tutorial's hands use: given in the header, or chosen.
    bool PickTutorCells(const MapCell*& install, const MapCell*& start, const MapCell*& end) {
        // Without a header line the output stays null and the cell is chosen below. A line that
        // names no drawn cell also leaves null, but records an error.
        auto given = [&](const char* which, const MapCell*& out) {
            const auto it = tutors_.find(which);
            if (it == tutors_.end()) {
                return;
            }
            out = CellAt(it->second);
            if (out == nullptr) {
                Error(it->second.line, std::string("tutor ") + which + ": no cell at column " +
                                           std::to_string(it->second.column) + ", row " +
                                           std::to_string(it->second.row));
            }
        };
        given("install", install);
        given("attackStart", start);
        given("attackEnd", end);
        if (start == nullptr || end == nullptr) {
            // The loop overwrites start and end, so the filter needs the header's choices in
            // separate copies. With only attackStart given, that cell is paired with the nearest
            // opponent; with neither, the closest player and opponent pair is taken.
            const MapCell* givenStart = start;
            const MapCell* givenEnd = end;
            double best = std::numeric_limits<double>::infinity();
            for (const MapCell& p : cells_) {
                for (const MapCell& e : cells_) {
                    const bool fits = (givenStart == nullptr ? p.hexType == "player" : &p == givenStart) &&
                                      (givenEnd == nullptr ? IsOpponent(e.hexType) : &e == givenEnd);
                    // The strict comparison keeps the first pair in reading order when distances
                    // are equal.
                    if (fits && Dist(p, e) < best) {
                        best = Dist(p, e);
                        start = &p;
                        end = &e;
                    }
                }
            }
            if (start == nullptr || end == nullptr) {
                Error(0, "the tutorial's attack needs a player cell and an opponent cell");
                return false;
            }
        }
        // Runs after the attack cells are settled because the free slot nearest to the attacked
        // cell is wanted. An install line that named no cell is not replaced by a choice; the
        // final return then yields false.
        if (install == nullptr && tutors_.count("install") == 0) {
            double best = std::numeric_limits<double>::infinity();
            for (const MapCell& s : cells_) {
                if (Eligible(s) && Dist(s, *end) < best) {
                    best = Dist(s, *end);
                    install = &s;
                }
            }
            if (install == nullptr) {
                Error(0, "no free slot next to a player cell for the tutorial's placing hand");
                return false;
            }
        }
        return install != nullptr;
    }

    // Assigns level only at the very end, so every early return leaves it untouched and at least
    // one error recorded.
    void Build(Json& level) {
        if (name_.empty()) {
            Error(0, "no `name:` line");
        }
        if (!reward_) {
            Error(0, "no `reward:` line");
        }
        // Centre: the chosen cell, or the middle of the board's extent.
        double cx = 0.0;
        double cz = 0.0;
        if (center_) {
            const MapCell* c = CellAt(*center_);
            if (c == nullptr) {
                Error(center_->line, "center: no cell at column " + std::to_string(center_->column) +
                                         ", row " + std::to_string(center_->row));
                return;
            }
            cx = c->x;
            cz = c->z;
        } else {
            // The extent covers every drawn cell, holes included. Cells from x 0 to x 8 give a
            // centre of 4 and end up between -4 and 4.
            double minX = cells_.front().x, maxX = minX, minZ = cells_.front().z, maxZ = minZ;
            for (const MapCell& c : cells_) {
                minX = std::min(minX, c.x);
                maxX = std::max(maxX, c.x);
                minZ = std::min(minZ, c.z);
                maxZ = std::max(maxZ, c.z);
            }
            cx = (minX + maxX) / 2.0;
            cz = (minZ + maxZ) / 2.0;
        }
        // Must come before the tutorial cells are picked and written, so that points and cells
        // share the same centred coordinates.
        for (MapCell& c : cells_) {
            c.x = Round4(c.x - cx);
            c.z = Round4(c.z - cz);
        }
        const MapCell* install = nullptr;
        const MapCell* start = nullptr;
        const MapCell* end = nullptr;
        if (!PickTutorCells(install, start, end)) {
            return;
        }
        // Tuning in the order InitLevel gives: each opponent's first cell in the hierarchy.
        Json settings = Json::array();
        std::vector<std::string> present;
        for (const MapCell& c : cells_) {
            if (IsOpponent(c.hexType) &&
                std::find(present.begin(), present.end(), c.hexType) == present.end()) {
                // Noted before the settings lookup, so an opponent without a line is reported
                // once, however many cells it has.
                present.push_back(c.hexType);
                const auto line = settings_.find(c.hexType);
                if (line == settings_.end()) {
                    Error(0, "opponent " + c.hexType + " is drawn but has no `" + c.hexType + ":` line");
                    continue;
                }
                // Starts from the defaults and lays the overrides on top, so fields the line does
                // not name keep their default.
                Json entry = DefaultSettingsEntry(c.hexType);
                for (auto it = line->second.overrides.begin(); it != line->second.overrides.end(); ++it) {
                    entry[it.key()] = it.value();
                }
                settings.push_back(std::move(entry));
            }
        }
        // The reverse check: a settings line whose opponent is not on the board is an error as
        // well.
        for (const auto& [owner, line] : settings_) {
            if (std::find(present.begin(), present.end(), owner) == present.end()) {
                Error(line.line, "settings for " + owner + ", which the map does not draw");
            }
        }
        // The checks above gather their errors together. Past this point name and reward are known
        // to be present, which the dereference of reward_ below depends on.
        if (!errors_.empty()) {
            return;
        }
        // Makes a bare named child that marks a position; the level component refers to these by
        // name.
        auto point = [](const char* name, const MapCell& c) {
            return Json{{"name", name}, {"position", Json::array({NumberJson(c.x), 0, NumberJson(c.z)})}};
        };
        Json children = Json::array();
        children.push_back(point("TutorInstall", *install));
        children.push_back(point("TutorAttackStart", *start));
        children.push_back(point("TutorAttackEnd", *end));
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            const MapCell& c = cells_[i];
            Json hex = Json::object();
            hex["hexType"] = c.hexType;
            // A hole gets no people limit, even if a `max` line gives one.
            if (c.hexType != "inactive") {
                const auto byGlyph = maxByGlyph_.find(c.glyph);
                // The character's own limit goes before the general one: with `max: 20` and `max
                // E: 30`, E cells get 30 and P cells 20.
                hex["maxPeopleCount"] = byGlyph != maxByGlyph_.end() ? byGlyph->second : maxAll_;
            }
            Json cell = Json::object();
            cell["prefab"] = kCellTemplate;
            // Numbers follow reading order from 0 and include holes, so adding a cell renames
            // those after it.
            cell["name"] = "Cell " + std::to_string(i);
            cell["position"] = Json::array({NumberJson(c.x), 0, NumberJson(c.z)});
            cell["set"] = Json{{"HexComponent", std::move(hex)}};
            children.push_back(std::move(cell));
        }
        Json component = Json::object();
        component["type"] = "LevelComponent";
        // The three references must match the names given to the points above.
        component["instalHexTutor"] = Json{{"ref", "TutorInstall"}};
        component["startAttackHextTutor"] = Json{{"ref", "TutorAttackStart"}};
        component["attackHexTutor"] = Json{{"ref", "TutorAttackEnd"}};
        component["levelSettings"] = std::move(settings);
        component["reward"] = FloatJson(static_cast<float>(*reward_));
        level = Json::object();
        level["name"] = name_;
        level["components"] = Json::array({std::move(component)});
        level["children"] = std::move(children);
    }

    // The overrides of one opponent, with the header line they came from so that Build can still
    // point to it.
    struct SettingsLine {
        int line;
        Json overrides;
    };

    std::vector<std::string> lines_;
    std::vector<std::string> errors_;
    std::size_t mapStart_ = 0;
    LevelSettings defaults_;
    std::string name_;
    std::optional<double> reward_;
    int maxAll_ = kDefaultMaxPeople;
    std::map<char, int> maxByGlyph_;
    std::optional<GridRef> center_;
    std::map<std::string, GridRef> tutors_;
    std::map<std::string, SettingsLine> settings_;
    // In reading order, which decides ties between equal distances, the order of the settings and
    // the cell names.
    std::vector<MapCell> cells_;
};

}  // namespace

// Uses a fresh reader per call, so conversions share no state.
MapResult LevelFromMap(std::string_view text) {
    return MapReader(text).Run();
}

}  // namespace leveltool
