#pragma once
// A long run of the built-in player for leaks: attempt after attempt of the chosen levels (each a program
// start, one level played by the bot from its start screen, the scene reloaded as the result screen's buttons
// reload it, the program closed), reading the engine's counters after each reload and each close. After a
// warm-up no count may grow from one attempt to the next and memory may not trend upwards (SoakCheck); the
// game may report no error. Attempt i (from 0) plays level firstLevel + i mod the range's size with seed
// `seed` + i div that size, so every pass over the levels uses a new seed.
#include <cstdint>
#include <functional>
#include <string>

#include "app/playtest/Bot.h"
#include "app/playtest/EngineCounters.h"

namespace playtest {

struct SoakOptions {
    int attempts = 15;
    int firstLevel = 1;
    int lastLevel = 15;
    std::uint64_t seed = 1;
    // Game seconds an attempt may last before it counts as a timeout (and ends).
    double maxSeconds = 60.0;
    bool upgrades = true;
    // Attempts that fill caches and pools before counts and memory are held to what they reached.
    int warmup = 3;
    // How far memory may rise from the first third of the attempts after the warm-up to the last third.
    double heapToleranceMb = 4.0;
    double residentToleranceMb = 16.0;
    // Empty: the game's content.
    std::string contentRoot;
};

struct SoakAttempt {
    int attempt = 0;  // from 1
    std::uint64_t seed = 0;
    LevelResult result;
    // Read in the frame that reloaded the scene, before anything of the new scene has started.
    EngineCounters afterReload;
    // Read a few frames later, once the reloaded scene has started and placed its level.
    EngineCounters afterStart;
    // Read once the program has closed.
    EngineCounters afterClose;
    int warnings = 0;

    // {"attempt":N,"level":L,"seed":S,"result":...,"seconds":...,"warnings":W,"afterReload":{...},
    //  "afterClose":{...}}
    std::string JsonLine() const;
};

struct SoakOutcome {
    int attempts = 0;     // attempts run
    std::string failure;  // empty when the soak passed

    bool Passed() const { return failure.empty(); }
};

// Runs until every attempt is done or the first failure; `onAttempt` sees each attempt as it ends.
SoakOutcome RunSoak(const SoakOptions& options,
                    const std::function<void(const SoakAttempt&)>& onAttempt = {});

}  // namespace playtest
