// The pinned game run (tests/support/PinnedGameRun.h) in the native build. The browser build plays the same
// run to the same pins (tests/web/determinism.test.js).
#include <gtest/gtest.h>

#include "support/PinnedGameRun.h"

namespace {

TEST(PinnedGameRun, PlaysTheFirstLevelForAMinuteToItsPinnedStateHash) {
    const pinned_run::Result run = pinned_run::RunPinnedGame();
    const nlohmann::json& report = run.outcome.report;
    ASSERT_EQ(run.outcome.ExitCode(), 0) << report.dump(2);
    EXPECT_TRUE(report.at("errors").empty()) << report.at("errors").dump();

    // The run must be worth its pin: play began, units walked, gems came in, the opponent grew.
    const nlohmann::json& final = report.at("final");
    EXPECT_TRUE(final.at("attempt").at("gameStart").get<bool>());
    EXPECT_GT(final.at("attempt").at("gemCount").get<int>(), 60);
    EXPECT_GE(final.at("time").get<double>(), 60.0);
    bool walked = false;
    for (const nlohmann::json& snapshot : report.at("snapshots")) {
        walked = walked || !snapshot.at("units").empty();
    }
    EXPECT_TRUE(walked) << "no snapshot saw units on their way";
    int opponentCells = 0;
    for (const nlohmann::json& cell : final.at("cells")) {
        opponentCells += cell.at("owner") == "enemy" ? 1 : 0;
    }
    EXPECT_GT(opponentCells, 1) << "the opponent bought no cell";

    RecordProperty("hash", run.hash);
    EXPECT_EQ(run.trail, pinned_run::kPinnedTrail)
        << "this build's trail (re-pin only for an intended change):\n"
        << pinned_run::TrailText(run.trail);
}

}  // namespace
