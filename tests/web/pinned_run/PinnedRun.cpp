// Plays the pinned game run in the browser build's WebAssembly and prints its trail, one "hash NAME HEX"
// line per snapshot and "hash end HEX" for the end of the run, then "pinned: same" or "pinned: DIFFERENT".
// Exit code 0 only when the run completed and matched every pin.
#include <exception>
#include <iostream>

#include "support/PinnedGameRun.h"

int main() {
    try {
        const pinned_run::Result run = pinned_run::RunPinnedGame();
        for (const auto& [name, hash] : run.trail) {
            std::cout << "hash " << name << " " << hash << "\n";
        }
        for (const auto& error : run.outcome.report.at("errors")) {
            std::cout << "error " << error.get<std::string>() << "\n";
        }
        const bool same = run.trail == pinned_run::kPinnedTrail;
        std::cout << "pinned: " << (same ? "same" : "DIFFERENT") << "\n";
        return run.outcome.ExitCode() == 0 && same ? 0 : 1;
    } catch (const std::exception& e) {
        std::cout << "pinned run failed: " << e.what() << "\n";
        return 2;
    }
}
