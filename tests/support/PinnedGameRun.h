#pragma once
// The pinned game run: one headless attempt at the first level's board, played through the scenario runner
// (the real game scene, systems, input path and save code), whose state hash is pinned. The same C++ code
// plays it and hashes it in the native build (tests/app/playtest/PinnedGameRunTest.cpp) and in the browser
// build (tests/web/pinned_run, a WebAssembly program that tests/web/determinism.test.js runs under node), so
// both builds are held to the same number.
//
// How play starts: the stored player is past the tutorial (level 2 reached, tutorial done) and the loader's
// level switch places the first level's board, so the first level's own tutorial, which locks production and
// the attack, does not start over. The run taps the start screen, as a player does; the glide into play sets
// GameData.gameStart and from then production, gems and the opponent run. Two drags send units between the
// player's cells (units walk); the opponent buys, grows and attacks on its own timers and chances, which draw
// from the seeded generator. 60 s of game time in all, with a snapshot about every 10 s.
//
// Re-pin only when the rules, the content or the frame order change on purpose: run
//   build/dev/tests/app/playtest/playtest_tests --gtest_filter='PinnedGameRun.*'
// and copy the hashes it prints into kPinnedTrail and kPinnedGameHash. Never re-pin to hide a difference
// between builds: that is what the pin is there to catch.
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/playtest/Scenario.h"
#include "app/playtest/ScenarioRunner.h"

namespace pinned_run {

inline const char* const kScenario = R"({
  "seed": 20261225,
  "levelTemplate": 0,
  "store": {"player": {"level": 1, "levelUI": 2, "tutorState": "endTutorial"}},
  "steps": [
    {"frames": 10}, {"tap": {"point": [540, 960]}}, {"until": {"flag": "gameStart"}, "maxSeconds": 3},
    {"snapshot": "started"},
    {"seconds": 4}, {"drag": [10, 11], "framesPerCell": 4}, {"frames": 20}, {"snapshot": "sent"},
    {"seconds": 15}, {"drag": [11, 10], "framesPerCell": 4}, {"frames": 20}, {"snapshot": "sent back"},
    {"seconds": 10}, {"snapshot": "30 s"},
    {"seconds": 10}, {"snapshot": "40 s"},
    {"seconds": 10}, {"snapshot": "50 s"},
    {"seconds": 9.4}
  ]
})";

// The hash of each snapshot, in order, then of the end of the run: where two builds part, the trail says
// when.
inline const std::vector<std::pair<std::string, std::string>> kPinnedTrail = {
    {"started", "405dfe81edf7e7e4"}, {"sent", "d189c6fd7f561262"}, {"sent back", "13ed194fb79d6bbb"},
    {"30 s", "837aab85106b8751"},    {"40 s", "4a0ffe80906518f1"}, {"50 s", "c5b6d1d9a233d31a"},
    {"end", "e764e56082a8f9b4"},
};

struct Result {
    playtest::ScenarioOutcome outcome;
    // (snapshot name, hash) in order; the last entry is the end of the run, named "end".
    std::vector<std::pair<std::string, std::string>> trail;
    std::string hash;  // the end of the run
};

inline Result RunPinnedGame() {
    Result result;
    result.outcome = playtest::RunScenario(playtest::ParseScenario(kScenario, "pinned_game_run.json"));
    const nlohmann::json& report = result.outcome.report;
    for (const nlohmann::json& snapshot : report.at("snapshots")) {
        result.trail.emplace_back(snapshot.at("name").get<std::string>(),
                                  snapshot.at("hash").get<std::string>());
    }
    result.hash = report.at("final").at("hash").get<std::string>();
    result.trail.emplace_back("end", result.hash);
    return result;
}

// One line per trail entry ("started 405dfe81edf7e7e4"), for the log and for re-pinning.
inline std::string TrailText(const std::vector<std::pair<std::string, std::string>>& trail) {
    std::string text;
    for (const auto& [name, hash] : trail) {
        text += name + " " + hash + "\n";
    }
    return text;
}

}  // namespace pinned_run
