#pragma once
// What a snapshot and the end report of a headless run hold, read from what the game shows and keeps: frame
// and game time, the player record, the raw store entries and saves, the attempt's flags, every cell in list
// order, units walking per owner, analytics events and haptic patterns since the session began, named label
// texts, screens and watched objects shown, the tutorial step and the camera.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/playtest/Session.h"

namespace playtest {

struct ReportOptions {
    // Report name → object name (found anywhere, hidden ones too) or scene path.
    std::map<std::string, std::string> labels;
    std::vector<std::string> watch;
};

// The labels every report names unless a scenario says otherwise.
std::map<std::string, std::string> DefaultLabels();

nlohmann::json CaptureState(Session& session, const ReportOptions& options);

}  // namespace playtest
