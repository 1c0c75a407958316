#pragma once
// The desktop program's options:
//   hexhold [--scene PATH] [--content DIR] [--data DIR] [--size WxH] [--seed S] [--screenshot FILE [--frames
//   N]]
//           [--input SCRIPT] [--dev] [--time-first-frame]
//   hexhold --replay FILE [--content DIR] [--size WxH]
//   --scene       content path of the scene to open (default: the first of the build list)
//   --content     folder of the JSON content (default: ./content, else the source tree's content folder)
//   --data        folder of the preference store and analytics file (default: the user's data folder)
//   --size        window size in SDL units (default 540x960, portrait)
//   --seed        seed of the game's random generator (default: a new one every start)
//   --replay      plays a recorded attempt (the data folder's replays/ keeps the last 20) in the window
//   --screenshot  render N frames (default 1) on a simulated 60 Hz clock, write the last one as PNG, exit
//   --input       replay a timed input script (engine/input/InputScript.h) instead of the window's input
//   --dev         run as a development build (engine::DevelopmentBuild): development aids such as the money
//                 cheat act; builds of the dev and asan presets are development builds already
//   --time-first-frame  once the first frame is drawn (the GPU has finished it) print "hexhold: first
//                 frame drawn after T ms (C ms of CPU)" to stdout: T from the program's static
//                 initialisation, C the process's CPU time (for scripts/bench, which also times it from the
//                 outside), then "hexhold: start-up: ..." with the wall and CPU time of each step on the way
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hexhold {

struct CommandLine {
    std::string scene;
    std::string contentRoot;
    std::string dataDirectory;
    int width = 540;
    int height = 960;
    std::string screenshot;
    int frames = 1;
    std::optional<std::uint64_t> seed;
    std::string replay;
    bool help = false;
    bool dev = false;
    bool timeFirstFrame = false;
    std::string inputScript;
};

// Throws std::invalid_argument naming the option at fault.
CommandLine ParseCommandLine(const std::vector<std::string>& args);
const char* Usage();

}  // namespace hexhold
