#pragma once
// A built-in player that has only what a person has: it reads the board and the screens and acts through taps
// and drags on the input path. Competent, not clever: once the lessons are over it zooms out to see the whole
// board; it buys the free slot next to the weakest opponent cell it can reach when it can afford one (before
// anything else when gems pile up); once past the first lessons it attacks the weakest opponent cell that the
// nearest well-stocked cells joined to the front outnumber well, in one drag through just enough of them
// (panning first so the drag is on screen, and picking another target while units are on their way to one);
// it attacks a neighbouring opponent cell one or two cells outnumber, and otherwise gathers units from cells
// away from the front into cells on it. With upgrades on it taps the start screen's upgrade buttons, cheapest
// first by their cost labels, while one is not covered as unaffordable or maxed. It starts each level from
// the start screen, follows the tutorial's steps (placing, attacking, panning, zooming) as they come, and
// goes on through the result screen's button.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace playtest {

struct BotOptions {
    int firstLevel = 1;  // level numbers as the player sees them
    int lastLevel = 3;
    std::uint64_t seed = 1;
    // Game seconds a level may take before it counts as a timeout.
    double maxSeconds = 300.0;
    // Spend money on upgrades between levels (on the start screen's upgrade panel, shown from the second
    // level).
    bool upgrades = true;
    // Tap the start button (and the upgrade buttons, as `upgrades` says) and then do nothing: what a level
    // does to a player who never plays it.
    bool idle = false;
    // Empty: the game's content folder.
    std::string contentRoot;
};

struct LevelResult {
    int level = 0;
    std::string result;  // "won", "lost" or "timeout"
    double seconds = 0.0;
    int frames = 0;
    int peakUnits = 0;
    std::string hash;

    // {"level":N,"result":...,"seconds":...,"frames":...,"peakUnits":...,"hash":"..."}
    std::string JsonLine() const;
};

// Plays the levels in order from a new store. Levels after the first are reached by playing, so a first level
// above 1 is planted as progress through the game's own save code, with the money the levels before it pay
// and the tutorial where those levels leave it. An idle run starts with the tutorial's first lessons behind
// it even on level 1, since the opponents stand still while they last. Stops after a level that is not won.
std::vector<LevelResult> PlayLevels(const BotOptions& options,
                                    const std::function<void(const LevelResult&)>& onLevel = {});

}  // namespace playtest
