#pragma once
// A recorded attempt: everything needed to play one load of a scene again and reach the same state — the
// content it ran on, the scene, the store entries, the random generator and the loop's timing where the
// attempt began, and for every frame the clock reading, the screen size when it changed and the input events
// that arrived in it.
//
// File: JSON lines. The first line is the header object ("format": "hexhold-replay", "version": 1, ...), each
// following line one frame: {"t": TICKS, "e": [[TYPE, X, Y, NOTCHES, TOUCH], ...], "screen": [W, H]}.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Random.h"

namespace playtest {

// Clock readings are kept as whole ticks of 2^-20 s: sums and differences of such readings are exact in a
// double, so a replayed loop computes bit for bit the same frame times from them.
inline constexpr double kTicksPerSecond = 1048576.0;
std::int64_t TicksOf(double seconds);
inline double SecondsOf(std::int64_t ticks) {
    return static_cast<double>(ticks) / kTicksPerSecond;
}

struct RecordedFrame {
    std::int64_t tick = 0;
    std::vector<engine::InputEvent> events;
    // The screen size from this frame on, when it changed.
    std::optional<std::pair<int, int>> screen;
};

struct Recording {
    std::string contentVersion;
    std::string scene;
    std::uint64_t seed = 0;
    // Development aids were on (they change what some input does).
    bool development = false;
    engine::FrameLoop::Checkpoint checkpoint;
    engine::RandomGenerator::State random;
    std::map<std::string, std::variant<std::string, std::int32_t>> store;
    int screenWidth = 0;
    int screenHeight = 0;
    std::vector<RecordedFrame> frames;
    // The state hash after the last frame, as the recording program saw it (empty when unknown).
    std::string finalHash;
};

void WriteRecording(const Recording& recording, const std::filesystem::path& file);
// Throws std::runtime_error naming the file, the line and what was expected.
Recording ReadRecording(const std::filesystem::path& file);

}  // namespace playtest
