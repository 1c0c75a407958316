#pragma once
// Where the start-up time goes, for --time-first-frame: each step of the way to the first drawn frame with
// its wall and CPU time (the whole process, every thread, so a driver's compile threads count). Printed as
// one line, "hexhold: start-up: window and GL 120.0 ms (80.1 ms of CPU), ...", after the first frame's own
// line.
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

namespace hexhold {

class StartupPhases {
  public:
    // Counts from `start` (the program's static initialisation).
    explicit StartupPhases(std::chrono::steady_clock::time_point start);

    // Ends the step begun by the previous Mark (or by the start) and names it.
    void Mark(const char* name);
    std::string Line() const;

  private:
    struct Phase {
        const char* name;
        double wallMs;
        double cpuMs;
    };
    std::chrono::steady_clock::time_point last_;
    std::clock_t lastCpu_;
    std::vector<Phase> phases_;
};

}  // namespace hexhold
