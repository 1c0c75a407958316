// Scenarios run the real game: the store planted through the game's own save code, input through the
// platform input path, restarts on the same store, and reports of what the game shows.
#include <gtest/gtest.h>

#include <string>

#include "app/playtest/Scenario.h"
#include "app/playtest/ScenarioRunner.h"

namespace playtest {
namespace {

using nlohmann::json;

// Takes the same way as a scenario file, parser first and then runner. The name given here is the
// one that opens the stop messages checked further down.
ScenarioOutcome RunText(const std::string& text) {
    return RunScenario(ParseScenario(text, "test.json"));
}

// Two taps bring the count to 2 before the restart. Afterwards the press and release, sent as
// separate steps, make the third click, and the tap at (5, 5) must add nothing. A count of 1 at
// the end would mean that the restart lost the store.
TEST(ScenarioRunTest, TapsReachTheButtonAndTheStoreOutlivesARestart) {
    // The demo button counts clicks, keeps the count in the store and reports each click.
    const ScenarioOutcome out = RunText(R"({
        "scene": "scenes/demo", "seed": 4,
        "labels": {"clicks": "/Canvas/ClickButton/Label"},
        "steps": [
            {"frames": 2},
            {"tap": {"ui": "/Canvas/ClickButton"}}, {"tap": {"ui": "/Canvas/ClickButton"}},
            {"snapshot": "two"},
            {"restart": true}, {"frames": 2},
            {"press": {"ui": "/Canvas/ClickButton"}}, {"release": {"ui": "/Canvas/ClickButton"}},
            {"tap": {"point": [5, 5]}}
        ]})");
    ASSERT_EQ(out.ExitCode(), 0) << out.report.dump(1);
    // The snapshot was taken before the restart, so it holds the first program's state, while
    // "final" below describes the second program.
    const json& two = out.report["snapshots"][0];
    EXPECT_EQ(two["name"], "two");
    EXPECT_EQ(two["labels"]["clicks"], "Clicks: 2");
    EXPECT_EQ(two["store"]["demo.clicks"], 2);
    const json& end = out.report["final"];
    EXPECT_EQ(end["restarts"], 1);
    EXPECT_EQ(end["labels"]["clicks"], "Clicks: 3")
        << "the count came back from the store, a tap beside missed";
    // The analytics and haptics lists run on across the restart, two clicks before it and one
    // after, whereas the frame number checked below starts again.
    ASSERT_EQ(end["analytics"].size(), 3u);
    // The nested braces build a JSON object of two keys, not a list, and numbers compare by value,
    // so 3.0 would also equal a whole 3.
    EXPECT_EQ(end["analytics"][2], (json{{"name", "demo_click"}, {"value", 3.0}}));
    EXPECT_EQ(end["haptics"].size(), 3u);
    EXPECT_EQ(end["frame"], 6) << "frames restart with the program";
}

// The planted money is followed through three places: the player in memory, the label on screen
// and the record in the store. The scenario names no labels of its own, so level, money, gems and
// reward are ones the report offers by itself.
TEST(ScenarioRunTest, ThePlantedRecordIsWhatTheGameLoads) {
    const ScenarioOutcome out = RunText(R"({
        "store": {"player": {"money": 120, "levelUI": 3, "tutorState": "endTutorial"}},
        "watch": ["/Canvas/Top", "/Nowhere"],
        "steps": [{"frames": 3}]})");
    ASSERT_EQ(out.ExitCode(), 0) << out.report.dump(1);
    const json& end = out.report["final"];
    EXPECT_EQ(end["player"]["money"], 120.0);
    EXPECT_EQ(end["tutorial"], "endTutorial");
    EXPECT_EQ(end["labels"]["level"], "Level 3");
    EXPECT_EQ(end["labels"]["money"], "120");
    EXPECT_EQ(end["labels"]["gems"], "60");
    // Either form is accepted, but a number or an object would be a fault.
    EXPECT_TRUE(end["labels"]["reward"].is_null() || end["labels"]["reward"].is_string());
    // Watching a path that is not shown yields false and does not stop the run, unlike a tap on a
    // missing element.
    EXPECT_EQ(end["watched"], (json{{"/Canvas/Top", true}, {"/Nowhere", false}}));
    EXPECT_EQ(end["attempt"]["gemCount"], 60);
    // Without this check an empty list would let the loop below pass without testing anything.
    EXPECT_FALSE(end["cells"].empty());
    for (std::size_t i = 0; i < end["cells"].size(); ++i) {
        // A cell's index is its position in the list, so a reader of the report can find a cell by
        // its number.
        EXPECT_EQ(end["cells"][i]["index"], i);
    }
    EXPECT_TRUE(end["camera"]["orthographicSize"].is_number());
    EXPECT_EQ(end["storedPlayer"]["money"], 120.0);
}

// The entry under saveKey takes the place of the planted player record, so level 5 must not appear
// anywhere. The space and the exclamation mark lie outside the base64 alphabet, which makes the
// entry unreadable.
TEST(ScenarioRunTest, ADamagedRecordFallsBackToTheDefaults) {
    const ScenarioOutcome out = RunText(R"({
        "store": {"player": {"levelUI": 5}, "entries": {"saveKey": "not base64!", "game.haptic.state": 0}},
        "steps": [{"frames": 2}]})");
    ASSERT_EQ(out.ExitCode(), 0) << out.report.dump(1);
    const json& end = out.report["final"];
    EXPECT_EQ(end["labels"]["level"], "Level 1");
    // The fallback replaces the player record alone; the other planted entry keeps its value.
    EXPECT_EQ(end["store"]["game.haptic.state"], 0);
    // A first launch saves at once, so the damaged entry is replaced by the defaults.
    EXPECT_EQ(end["saves"], 1);
    EXPECT_EQ(end["storedPlayer"]["levelUI"], 1);
    // The fallback must not be silent: one log line has to name the key that could not be read.
    bool warned = false;
    for (const auto& line : out.report["log"]) {
        warned = warned || line.get<std::string>().find("'saveKey' cannot be read") != std::string::npos;
    }
    EXPECT_TRUE(warned) << out.report["log"].dump();
}

// Exit code 1 stands for a wait that ran out of its limit, 2 for a step whose target does not
// exist. In both the message opens with the step's path, so steps[1] is the second step.
TEST(ScenarioRunTest, LimitsAndMissingTargetsStopTheRunWithTheirCode) {
    struct Case {
        const char* steps;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {R"([{"until": {"flag": "winFail"}, "maxFrames": 30}])", 1,
         "test.json: steps[0].until: flag winFail not reached within 30 frames"},
        {R"([{"frames": 1}, {"until": {"shown": "/Nowhere"}, "maxSeconds": 0.5}])", 1,
         "test.json: steps[1].until: '/Nowhere' shown not reached within 0.5 s"},
        {R"([{"frames": 1}, {"tap": {"cell": 100000}}])", 2,
         "test.json: steps[1].tap: cell 100000 is not in the attempt's list of "},
        {R"([{"frames": 1}, {"tap": {"ui": "/Canvas/Nothing"}}])", 2,
         "test.json: steps[1].tap: no UI element at '/Canvas/Nothing'"},
    };
    for (const Case& c : cases) {
        // The std::string comes first because two plain character pointers cannot be joined with a
        // plus sign.
        const ScenarioOutcome out = RunText(std::string(R"({"steps": )") + c.steps + "}");
        EXPECT_EQ(out.ExitCode(), c.exitCode) << c.steps;
        // The message is read from this object next, so a run that was not stopped ends the test
        // here.
        ASSERT_TRUE(out.report["stopped"].is_object()) << c.steps;
        EXPECT_EQ(out.report["stopped"]["message"].get<std::string>().rfind(c.message, 0), 0u)
            << out.report["stopped"]["message"];
        EXPECT_TRUE(out.report["final"].contains("cells")) << "the state where it stopped is reported";
    }
}

// Both runs happen in one process, so anything the first leaves behind, or anything read from the
// real clock, would show as a difference. The steps mix drag, pinch, wheel and stall to bring the
// input path into the comparison.
TEST(ScenarioRunTest, TheSameScenarioGivesTheSameReport) {
    const std::string text = R"({"seed": 21, "levelTemplate": 1,
        "steps": [{"frames": 20}, {"drag": [0, 1, 2]}, {"pinch": {"at": {"point": [540, 960]}, "from": 300,
                  "to": 150}}, {"wheel": 1, "at": {"cell": 0}}, {"stall": 3}, {"seconds": 2}]})";
    const ScenarioOutcome a = RunText(text);
    const ScenarioOutcome b = RunText(text);
    ASSERT_EQ(a.ExitCode(), 0) << a.report.dump(1);
    // The whole reports are compared as text. JSON objects keep their keys sorted, so the order in
    // which values were added cannot cause a difference.
    EXPECT_EQ(a.report.dump(), b.report.dump());
}

}  // namespace
}  // namespace playtest
