#pragma once
// The scenarios both sides of the navigation benchmark run: the same generated boards, the same crowd, the
// same rules for sending units.
#include <benchmark/benchmark.h>

#include <cmath>

#include "support/NavHexBoard.h"

namespace hexhold_bench {

inline constexpr float kStep = 1.0f / 60.0f;

// The build comparison runs on boards of about 50, 500 and 2000 cells, with centres 2, 3 and 5 units apart
// (the voxel bake grows with the board's area, our build only with its cell count).
inline void BoardArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"cells", "spacing"});
    for (int spacing : {2, 3, 5}) {
        for (int cells : {50, 500, 2000}) {
            b->Args({cells, spacing});
        }
    }
}
// Unit settings of the crowd (both sides).
inline constexpr float kRadius = 0.3f;
inline constexpr float kSpeed = 3.5f;
inline constexpr float kAcceleration = 8.0f;
// A unit within this distance of its target cell is resolved, as the game does, and a new one leaves the
// start cell in its place, so the crowd keeps streaming.
inline constexpr float kArrival = 3.0f;
// Steps run before timing, so the crowd has left the start cell, and steps timed: the same 15 seconds of the
// stream on both sides (the first units arrive after about 8).
inline constexpr int kWarmupSteps = 120;
inline constexpr int kMeasuredSteps = 900;

// The crowd board and its two cells, about 30 units apart.
inline hexhold_test::HexBoardShape CrowdBoard() {
    return hexhold_test::GeneratedBoard(500);
}
inline constexpr int kStartColumn = 2;
inline constexpr int kStartRow = 12;
inline constexpr int kTargetColumn = 19;
inline constexpr int kTargetRow = 12;

// Spawn offsets for the Detour side: the spiral our agents use on their own.
inline engine::Vec3 SpiralOffset(int k) {
    const float r = 0.5f * kRadius * std::sqrt(static_cast<float>(k));
    const float a = static_cast<float>(k) * 137.50776f * 3.14159265f / 180.0f;
    return engine::Vec3(r * std::cos(a), 0.0f, r * std::sin(a));
}

}  // namespace hexhold_bench
