#pragma once
// Runs a scenario against the game in a Session and builds its report: snapshots by name, the final state,
// the game's log and errors, and how the run ended.
#include <nlohmann/json.hpp>

#include "app/playtest/Scenario.h"

namespace playtest {

struct ScenarioOutcome {
    enum class Result {
        Completed,  // every step ran: exit code 0
        Failed,     // a limit was reached, or the game reported errors: exit code 1
        Invalid,    // the scenario asks for what the game does not have (a cell that is not there): 2
    };
    Result result = Result::Completed;
    nlohmann::json report;
    int ExitCode() const { return result == Result::Completed ? 0 : result == Result::Failed ? 1 : 2; }
};

ScenarioOutcome RunScenario(const Scenario& scenario);

}  // namespace playtest
