/*
 * Splits the time since a given start into consecutive named steps: each Mark closes the step
 * opened by the one before, and Line lists them in that order.
 */
#include "app/hexhold/StartupPhases.h"

#include <cstdio>

namespace hexhold {

StartupPhases::StartupPhases(std::chrono::steady_clock::time_point start) : last_(start), lastCpu_(0) {}

void StartupPhases::Mark(const char* name) {
    const auto now = std::chrono::steady_clock::now();
    const std::clock_t cpu = std::clock();
    // Only the pointer to the name is kept, so it must stay valid until Line reads it.
    phases_.push_back(Phase{name, std::chrono::duration<double, std::milli>(now - last_).count(),
                            1000.0 * static_cast<double>(cpu - lastCpu_) / CLOCKS_PER_SEC});
    last_ = now;
    lastCpu_ = cpu;
}

std::string StartupPhases::Line() const {
    std::string line = "hexhold: start-up:";
    for (std::size_t i = 0; i < phases_.size(); ++i) {
        char part[160];
        std::snprintf(part, sizeof part, "%s %s %.1f ms (%.1f ms of CPU)", i == 0 ? "" : ",", phases_[i].name,
                      phases_[i].wallMs, phases_[i].cpuMs);
        line += part;
    }
    return line;
}

}  // namespace hexhold
