/*
 * Tests one parsed level against the rules of play and collects every breach as a located
 * sentence. CheckLevel builds a short-lived Checker, whose constructor picks the cells that take
 * part in play and whose Run calls the single checks in a fixed order. They share that list of
 * cells and one list of problems, and none of them stops the others, so a single run reports all
 * that is wrong. Owner names come from the EHexType enum, which also decides who counts as an
 * opponent. Nothing is read from disk and the level is not changed.
 */
#include "app/hexhold-level/LevelChecks.h"

#include <algorithm>
#include <cstdio>
#include <deque>

#include "app/hexhold-level/BoardGeometry.h"
#include "model/EHexType.h"

namespace leveltool {

namespace {

// Two decimals are enough to tell the limits apart (1.00 and 4.20); snprintf cuts a longer number
// at 31 characters instead of overrunning the buffer.
std::string Distance(float d) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(d));
    return text;
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        out += (i == 0 ? "" : ", ") + names[i];
    }
    return out;
}

// Made for a single run: it keeps references to the level and the names, and Run gives its list of
// problems away.
class Checker {
  public:
    // board_ holds indexes into level_.cells, not copies, so every index passed between the checks
    // means a place in that full list. A cell with an unknown owner is left out here and reported
    // by CheckHexTypes.
    Checker(const LevelView& level, const HexTypeNames& names) : level_(level), names_(names) {
        for (std::size_t i = 0; i < level_.cells.size(); ++i) {
            const CellInfo& c = level_.cells[i];
            if (c.active && names_.Known(c.hexType) && c.hexType != "inactive") {
                board_.push_back(i);
            }
        }
    }

    // The order of the calls is the order of the report. What the reader could not make sense of
    // comes first, since it may explain later complaints.
    std::vector<Problem> Run() {
        // These sentences concern the file as a whole or carry their own path, so they get no
        // location.
        for (const std::string& s : level_.structure) {
            Add("", s);
        }
        for (const LevelView::RefusedTemplate& r : level_.refusedTemplates) {
            Add(r.location, r.location + ": " + r.text);
        }
        CheckHexTypes();
        CheckSpacing();
        CheckReachable();
        CheckOwners();
        CheckSettings();
        CheckReward();
        CheckTutorial();
        return std::move(problems_);
    }

  private:
    void Add(std::string location, std::string text) {
        problems_.push_back({std::move(location), std::move(text)});
    }

    const CellInfo& Cell(std::size_t i) const { return level_.cells[i]; }

    // The limit itself still counts as adjacent, and a cell is never its own neighbour. The
    // distance is taken in all three dimensions, so a difference in height can part two cells that
    // look close from above.
    bool Adjacent(std::size_t a, std::size_t b) const {
        return a != b && glm::distance(Cell(a).position, Cell(b).position) <= kNeighbourRadius;
    }

    // Looks at switched-off cells too, because a wrong name is wrong whether or not the cell is
    // active. When the name was not written on the cell itself but came from its template or the
    // class default, hexTypePath is empty and the problem points at the cell.
    void CheckHexTypes() {
        for (const CellInfo& c : level_.cells) {
            if (!names_.Known(c.hexType)) {
                Add(c.hexTypePath.empty() ? c.path : c.hexTypePath,
                    DescribeCell(c) + " has an unknown hexType \"" + c.hexType +
                        "\" (known: " + JoinNames(names_.all) + ")");
            }
        }
    }

    // Works on all active cells instead of board_, so holes and cells with an unknown owner also
    // need a spot of their own.
    void CheckSpacing() {
        std::vector<std::size_t> live;
        for (std::size_t i = 0; i < level_.cells.size(); ++i) {
            if (Cell(i).active) {
                live.push_back(i);
            }
        }
        for (std::size_t x = 0; x < live.size(); ++x) {
            // Starting at x + 1 meets each pair once and blames the cell that comes later in the
            // file. Three cells on one spot therefore give three problems: 0-1, 0-2 and 1-2.
            for (std::size_t y = x + 1; y < live.size(); ++y) {
                const CellInfo& a = Cell(live[x]);
                const CellInfo& b = Cell(live[y]);
                const float d = glm::distance(a.position, b.position);
                // Both limits are exclusive: 0.99 apart is an overlap, 1.0 up to just under 4.2 is
                // too close, and 4.2 passes. There is no upper limit here; cells too far apart
                // show up in CheckReachable.
                if (d < kOverlapDistance) {
                    Add(b.path, DescribeCell(b) + " overlaps " + DescribeCell(a) + " (" + Distance(d) +
                                    " apart): two cells on one spot");
                } else if (d < kTooCloseDistance) {
                    Add(b.path, DescribeCell(b) + " is only " + Distance(d) + " from " + DescribeCell(a) +
                                    ": neighbouring cells sit " + Distance(HexLayout::kCellSpacing) +
                                    " apart, closer hexagons cut into each other");
                }
            }
        }
    }

    // Units walk from cell to cell: every cell that takes part in play must be joined to the rest through
    // neighbours, as the game finds them (centres within 5.0, inactive cells left out).
    void CheckReachable() {
        // With no cell in play there is nothing to join; CheckOwners then reports both missing
        // sides.
        if (board_.empty()) {
            return;
        }
        // Indexed like level_.cells, so it has entries for cells outside board_ as well; those
        // stay at -1. For a cell in play -1 means that no search has reached it yet.
        std::vector<int> group(level_.cells.size(), -1);
        std::vector<std::size_t> sizes;
        std::vector<std::size_t> firsts;
        // Each cell still without a group starts a breadth-first search that gathers everything
        // joined to it. sizes and firsts grow together, so a group's id is its index in both.
        for (std::size_t start : board_) {
            if (group[start] >= 0) {
                continue;
            }
            const int id = static_cast<int>(sizes.size());
            std::size_t size = 0;
            std::deque<std::size_t> open{start};
            group[start] = id;
            while (!open.empty()) {
                const std::size_t at = open.front();
                open.pop_front();
                ++size;
                for (std::size_t other : board_) {
                    if (group[other] < 0 && Adjacent(at, other)) {
                        // Marked when queued, not when taken out: otherwise a cell with two
                        // neighbours in the queue would be queued twice and counted twice in size.
                        group[other] = id;
                        open.push_back(other);
                    }
                }
            }
            sizes.push_back(size);
            firsts.push_back(start);
        }
        if (sizes.size() < 2) {
            return;
        }
        // The main board is the largest group; among equals the one met first.
        std::size_t main = 0;
        for (std::size_t g = 1; g < sizes.size(); ++g) {
            if (sizes[g] > sizes[main]) {
                main = g;
            }
        }
        // Every cell outside the main group gets its own problem, so each can be found in the
        // file. With groups of 5, 7 and 2 cells, main is 1 and seven cells are reported.
        for (std::size_t i : board_) {
            if (group[i] != static_cast<int>(main)) {
                Add(Cell(i).path,
                    DescribeCell(Cell(i)) +
                        " cannot be reached: no chain of neighbours (centres within 5.0, inactive "
                        "cells left out) joins it to the main board of " +
                        std::to_string(sizes[main]) + " cells around " + DescribeCell(Cell(firsts[main])));
            }
        }
    }

    // Counts only cells in play, so a player or opponent cell that is switched off does not
    // satisfy the check.
    void CheckOwners() {
        bool player = false;
        bool opponent = false;
        for (std::size_t i : board_) {
            player = player || Cell(i).hexType == "player";
            opponent = opponent || names_.IsOpponent(Cell(i).hexType);
        }
        if (!player) {
            Add("", "the level has no player cell: the player could never act");
        }
        if (!opponent) {
            Add("", "the level has no opponent cell (enemy, enemy_1 or enemy_2): it could never be won");
        }
    }

    void CheckSettings() {
        // A file that is no object, or whose root is a template instance, already has a structure
        // problem that explains the lack; a second message is added only when there is none.
        if (level_.levelComponent < 0) {
            if (level_.structure.empty()) {
                Add("components", "the level's root has no LevelComponent");
            }
            return;
        }
        // Opponents present, each with its first cell, in hierarchy order.
        std::vector<std::pair<std::string, std::size_t>> present;
        for (std::size_t i = 0; i < level_.cells.size(); ++i) {
            const CellInfo& c = level_.cells[i];
            if (!c.active || !names_.IsOpponent(c.hexType)) {
                continue;
            }
            const bool seen = std::any_of(present.begin(), present.end(),
                                          [&](const auto& p) { return p.first == c.hexType; });
            if (!seen) {
                present.emplace_back(c.hexType, i);
            }
        }
        const std::string list = level_.levelComponentPath + ".levelSettings";
        for (const auto& entry : present) {
            const std::string& owner = entry.first;
            const std::size_t first = entry.second;
            // The two lists are compared in both directions: here opponents without an entry, in
            // the loop below entries without an opponent on the board.
            const bool has = std::any_of(level_.settings.begin(), level_.settings.end(),
                                         [&](const SettingsEntry& e) { return e.enemy == owner; });
            if (!has) {
                Add(list,
                    "opponent " + owner + " has cells (the first is " + DescribeCell(Cell(first)) +
                        ") but no levelSettings entry: it would never act (run `hexhold-level init` or add "
                        "an entry)");
            }
        }
        for (std::size_t k = 0; k < level_.settings.size(); ++k) {
            const SettingsEntry& e = level_.settings[k];
            const std::string which = "levelSettings[" + std::to_string(k) + "]";
            // The reader leaves the name empty when an entry has no "enemy" or is not an object.
            // Such an entry can't be compared with the others, so the remaining tests are skipped
            // for it.
            if (e.enemy.empty()) {
                Add(e.path, which + " names no opponent (\"enemy\" must be enemy, enemy_1 or enemy_2)");
                continue;
            }
            if (!names_.IsOpponent(e.enemy)) {
                Add(e.path,
                    which + " is for \"" + e.enemy + "\", which is no opponent (enemy, enemy_1 or enemy_2)");
                continue;
            }
            // Compares only with earlier entries and stops at the first match, so the first entry
            // for an opponent is never blamed. With three entries for enemy at 0, 1 and 2, both 1
            // and 2 are reported against levelSettings[0].
            for (std::size_t j = 0; j < k; ++j) {
                if (level_.settings[j].enemy == e.enemy) {
                    Add(e.path, which + " is a second entry for " + e.enemy +
                                    " (the first is levelSettings[" + std::to_string(j) +
                                    "]): the game would mix the two");
                    break;
                }
            }
            const bool has = std::any_of(present.begin(), present.end(),
                                         [&](const auto& p) { return p.first == e.enemy; });
            if (!has) {
                Add(e.path, which + " is for opponent " + e.enemy + ", which has no cell in the level");
            }
        }
    }

    void CheckReward() {
        if (level_.levelComponent < 0) {
            return;
        }
        const std::string where = level_.levelComponentPath + ".reward";
        // The order matters: the value must be present before its type is asked, and a number
        // before it is read as one. A reward written as "100" in quotes fails the second test, 0
        // fails the third and 0.5 passes.
        if (!level_.reward.has_value()) {
            Add(where, "LevelComponent.reward is missing: a won level must pay a positive amount of money");
        } else if (!level_.reward->is_number()) {
            Add(where, "LevelComponent.reward is " + level_.reward->dump() + ", expected a positive number");
        } else if (level_.reward->get<double>() <= 0.0) {
            Add(where, "LevelComponent.reward is " + level_.reward->dump() +
                           ": a won level must pay a positive "
                           "amount of money");
        }
    }

    // The cell standing on a tutorial point, or none.
    const CellInfo* CellAt(engine::Vec3 p, std::size_t* index) const {
        // Searches all active cells, not just those in play, so that a point standing on a hole is
        // described as such instead of as being on no cell. The first match in file order wins.
        for (std::size_t i = 0; i < level_.cells.size(); ++i) {
            if (Cell(i).active && glm::distance(Cell(i).position, p) < kOverlapDistance) {
                *index = i;
                return &Cell(i);
            }
        }
        return nullptr;
    }

    void CheckTutorial() {
        if (level_.levelComponent < 0) {
            return;
        }
        // Each point yields at most one problem: every state but kResolved ends its turn with
        // `continue`, which acts on this loop and not on the switch. Past the switch the position
        // is known to be set.
        for (const TutorPoint& t : level_.tutors) {
            const std::string where = level_.levelComponentPath + "." + t.field;
            const std::string field = "tutorial point " + t.field;
            switch (t.state) {
                case TutorPoint::State::kMissing:
                case TutorPoint::State::kNull:
                    Add(where, field +
                                   " is missing: the tutorial's hand needs it (a child of the level, e.g. "
                                   "{\"ref\": \"TutorInstall\"})");
                    continue;
                case TutorPoint::State::kNotReference:
                    Add(where, field + " is not a reference; expected {\"ref\": \"<child of the level>\"}");
                    continue;
                case TutorPoint::State::kUnresolved:
                    Add(where, field + " refers to \"" + t.ref + "\", which is no object of the level");
                    continue;
                case TutorPoint::State::kResolved:
                    break;
            }
            const std::string point =
                field + " (\"" + t.objectName + "\" at " + FormatPosition(t.position) + ")";
            std::size_t index = 0;
            const CellInfo* cell = CellAt(t.position, &index);
            if (cell == nullptr) {
                Add(where, point + " is on no cell");
                continue;
            }
            if (t.field == "instalHexTutor") {
                // index and j both count in level_.cells, as Adjacent expects. The player cell
                // must be in play, so one that is switched off does not make the slot valid.
                const bool besidePlayer = std::any_of(board_.begin(), board_.end(), [&](std::size_t j) {
                    return Cell(j).hexType == "player" && Adjacent(index, j);
                });
                if (cell->hexType != "purchased" || !besidePlayer) {
                    Add(where, point + " is on " + DescribeCell(*cell) + " (" + cell->hexType +
                                   "): the hand must show a free slot next to a player cell");
                }
            } else if (t.field == "startAttackHextTutor") {
                if (cell->hexType != "player") {
                    Add(where, point + " is on " + DescribeCell(*cell) + " (" + cell->hexType +
                                   "): the attack must start from a player cell");
                }
            } else if (!names_.IsOpponent(cell->hexType)) {
                // Reached for any field not named above, which with the list in TutorFields leaves
                // attackHexTutor. A field added to that list is held to this rule unless it gets a
                // branch of its own.
                Add(where, point + " is on " + DescribeCell(*cell) + " (" + cell->hexType +
                               "): the attack must end on an opponent's cell");
            }
        }
    }

    // Held by reference, so the level and the names must outlive the checker.
    const LevelView& level_;
    const HexTypeNames& names_;
    // Cells that take part in play: active, of a known owner, not inactive.
    std::vector<std::size_t> board_;
    std::vector<Problem> problems_;
};

}  // namespace

// Opponents are told by value: enemy and every enumerator numbered above it. The order in EHexType
// therefore matters, since an owner added after enemy becomes an opponent here without further
// change.
HexTypeNames HexTypeNames::FromModel() {
    HexTypeNames names;
    for (const auto& [name, value] : engine::EnumTraits<EHexType>::Info().values) {
        names.all.push_back(name);
        if (value >= static_cast<std::int32_t>(EHexType::enemy)) {
            names.opponents.push_back(name);
        }
    }
    return names;
}

// An exact match, upper and lower case included.
bool HexTypeNames::Known(const std::string& name) const {
    return std::find(all.begin(), all.end(), name) != all.end();
}

bool HexTypeNames::IsOpponent(const std::string& name) const {
    return std::find(opponents.begin(), opponents.end(), name) != opponents.end();
}

std::vector<Problem> CheckLevel(const LevelView& level, const HexTypeNames& names) {
    return Checker(level, names).Run();
}

}  // namespace leveltool
