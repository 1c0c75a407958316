#pragma once
// Levels drawn as text. A map file is a header of `key: value` lines and, after a line `map:`, the board,
// one text line per row of cells from the top (far side, +z) down. Cells sit on every second column; odd rows
// are shifted right by one column, which is the half-cell shift of the board, so the text looks like the
// board:
//
//   name: Level 01
//   reward: 100
//   enemy: startPeopleCount=3 timeToGeneratePeople=3.5 buyChance=30
//   map:
//     . . . .
//    . . . . .
//   . P P . E .
//
// Cells: P player, E enemy, 1 enemy_1, 2 enemy_2, . free slot (purchased), x hole (an inactive cell); a
// space is no cell. Header keys:
//   name: <level name>                      required
//   reward: <money>                         required, positive
//   max: <n>                                maxPeopleCount of every cell (15 when absent)
//   max <cell char>: <n>                    maxPeopleCount of the cells drawn with that character
//   center: <column> <row>                  the cell placed at the world origin (default: the middle of the
//                                           board's extent)
//   tutor install|attackStart|attackEnd: <column> <row>
//                                           where the tutorial's hands point (default: the player cell and
//                                           opponent cell nearest each other, and the free slot next to a
//                                           player cell nearest that opponent cell)
//   enemy|enemy_1|enemy_2: <field>=<value> ...
//                                           the opponent's LevelSettings; fields not given keep the defaults;
//                                           one line for every opponent drawn, and only for those
// A <column> counts the cells of its row from 0 at the left edge of the text (cells left of the row's first
// cell count too, as if drawn), <row> the rows from 0 at the top. Lines starting with '#' are comments.
#include <string>
#include <string_view>
#include <vector>

#include "app/hexhold-level/LevelJson.h"

namespace leveltool {

struct MapResult {
    Json level;
    // Problems as "line L: ..." (or "...", for the whole map); empty when `level` was built.
    std::vector<std::string> errors;
};

MapResult LevelFromMap(std::string_view text);

}  // namespace leveltool
