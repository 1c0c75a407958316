// A scenario that does not say what is expected is refused with the file, the JSON path of the fault and
// what was expected there.
#include <gtest/gtest.h>

#include <string>

#include "app/playtest/Scenario.h"
#include "engine/scene_io/ContentError.h"

namespace playtest {
namespace {

// The thirteen steps cover waits on a flag and on a shown object, a limit in seconds and one in
// frames, and targets given as cell, UI path and screen point. A fault would throw out of
// ParseScenario and fail the test before the first check. The checks sample the result: a step
// without a check below is only known to parse.
TEST(ScenarioFormatTest, AWholeScenarioReadsBackAsWritten) {
    const Scenario s = ParseScenario(R"({
        "seed": 9, "dt": 0.02, "scene": "scenes/demo", "levelTemplate": 2,
        "store": {"player": {"money": 50, "tutorState": "attack"}, "entries": {"saveKey": "x", "n": -4}},
        "labels": {"reward": "/Canvas/Win/Reward"}, "watch": ["/Canvas"],
        "steps": [
            {"frames": 3}, {"seconds": 1.5}, {"until": {"flag": "winFail"}, "maxSeconds": 60},
            {"until": {"shown": "/Canvas/Win", "is": false}, "maxFrames": 10},
            {"tap": {"cell": 4}}, {"press": {"ui": "/Canvas/Button"}}, {"release": {"point": [10, 20]}},
            {"drag": [1, 2, 3], "framesPerCell": 2}, {"wheel": -1.5}, {"stall": 2},
            {"pinch": {"at": {"point": [540, 960]}, "from": 100, "to": 300, "frames": 5}},
            {"restart": true}, {"snapshot": "end"}
        ]})",
                                     "s.json");
    EXPECT_EQ(s.seed, 9u);
    EXPECT_DOUBLE_EQ(s.dt, 0.02);
    EXPECT_EQ(s.levelTemplate, 2);
    // Must hold before the next line, which reads through the optional.
    ASSERT_TRUE(s.player.has_value());
    EXPECT_EQ((*s.player)["money"], 50);
    // std::get throws if the entry is held as another type, so this also shows that a whole number
    // is kept as a 32-bit integer beside the string entries.
    EXPECT_EQ(std::get<std::int32_t>(s.entries.at("n")), -4);
    // The checks below index up to step 12 without a bounds check, so a wrong count has to end the
    // test here.
    ASSERT_EQ(s.steps.size(), 13u);
    EXPECT_EQ(s.steps[2].kind, Step::Kind::Until);
    // An Until step carries one limit, and this flag tells its unit: true here for "maxSeconds":
    // 60.
    EXPECT_TRUE(s.steps[2].limitInSeconds);
    EXPECT_EQ(s.steps[3].condition.kind, Condition::Kind::Shown);
    // "is": false arrives as the value waited for, so this step waits until the window is no
    // longer shown.
    EXPECT_FALSE(s.steps[3].condition.value);
    EXPECT_EQ(s.steps[4].target->cell, 4);
    EXPECT_EQ(s.steps[7].cells, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(s.steps[7].framesPerCell, 2);
    // The frame count written inside the pinch object ends up on the step itself.
    EXPECT_EQ(s.steps[10].frames, 5);
    EXPECT_EQ(s.steps[12].name, "end");
}

// Each text breaks one rule, and the message must begin with the place of the fault. The place
// grows from the file name, with a dot before each nested key and an index in brackets for a list
// item: the "x" in {"steps": [{"drag": [3, "x"]}]} is reported at steps[0].drag[1].
TEST(ScenarioFormatTest, FaultsNameTheirPathAndWhatWasExpected) {
    struct Case {
        const char* text;
        // Only the beginning of the message. Entries that stop at a colon or an open bracket leave
        // the rest free to change, such as the JSON parser's own wording or the full list of
        // tutorial steps.
        const char* message;
    };
    // The first text is 11 characters long and simply ends, so its fault lies at column 12, just
    // past the end. Names are matched with their case, which is why "gamestart" is refused
    // although gameStart exists. The last number, 3000000000, is whole but above 2147483647, the
    // largest signed 32-bit value.
    const Case cases[] = {
        {R"({"steps": [)", "bad.json: line 1, column 12: "},
        {R"([])", "bad.json: expected a scenario object, found an array"},
        {R"({"seed": 1})", "bad.json: expected a \"steps\" list"},
        {R"({"sede": 1, "steps": []})", "bad.json: sede: unknown key; expected one of "},
        {R"({"seed": -1, "steps": []})", "bad.json: seed: expected a seed >= 0, found -1"},
        {R"({"dt": 0, "steps": []})", "bad.json: dt: expected seconds per frame > 0 and at most 1, found 0"},
        {R"({"steps": [{"frames": 1.5}]})",
         "bad.json: steps[0].frames: expected a frame count >= 0, found 1.5"},
        {R"({"steps": [{"jump": 1}]})", "bad.json: steps[0]: expected a step object with one of frames"},
        {R"({"steps": [{"frames": 2, "tap": {"cell": 1}}]})", "bad.json: steps[0].tap: unknown key"},
        {R"({"steps": [{"until": {"flag": "gamestart"}, "maxFrames": 5}]})",
         "bad.json: steps[0].until.flag: expected a flag of the attempt (activeNavigate, fightDragAndDrop, "
         "gameStart, winFail), found \"gamestart\""},
        {R"({"steps": [{"until": {"tutorial": "atack"}, "maxFrames": 5}]})",
         "bad.json: steps[0].until.tutorial: expected a tutorial step ("},
        {R"({"steps": [{"until": {"flag": "winFail"}}]})",
         "bad.json: steps[0]: expected exactly one limit: \"maxFrames\": N or \"maxSeconds\": T"},
        {R"({"steps": [{"tap": {"cell": -2}}]})",
         "bad.json: steps[0].tap.cell: expected a cell index >= 0, found -2"},
        {R"({"steps": [{"tap": {"ui": "Canvas/Button"}}]})",
         "bad.json: steps[0].tap.ui: expected a scene path starting with '/', found \"Canvas/Button\""},
        {R"({"steps": [{"press": {"point": [1]}}]})",
         "bad.json: steps[0].press.point: expected [X, Y] in screen pixels, found an array"},
        {R"({"steps": [{"drag": [3]}]})",
         "bad.json: steps[0].drag: expected a list of at least two cell indices"},
        {R"({"steps": [{"drag": [3, "x"]}]})",
         "bad.json: steps[0].drag[1]: expected a cell index >= 0, found \"x\""},
        {R"({"steps": [{"pinch": {"at": {"cell": 0}, "from": 100}}]})",
         "bad.json: steps[0].pinch: expected a \"to\" key"},
        {R"({"steps": [{"restart": 1}]})", "bad.json: steps[0].restart: expected true, found 1"},
        {R"({"store": {"player": {"money": "lots"}}, "steps": []})", "bad.json: store.player.money: "},
        {R"({"store": {"player": {"tutorState": "done"}}, "steps": []})",
         "bad.json: store.player.tutorState: "},
        {R"({"store": {"player": {"gold": 1}}, "steps": []})", "bad.json: store.player.gold: "},
        {R"({"store": {"entries": {"k": 3000000000}}, "steps": []})",
         "bad.json: store.entries.k: expected a string or a 32-bit whole number, found 3000000000"},
    };
    for (const Case& c : cases) {
        try {
            // Reaching the line after this call means the faulty text was accepted. That is
            // recorded without ending the loop, so the other cases still run. An exception of
            // another type is not caught here and fails the whole test.
            ParseScenario(c.text, "bad.json");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const engine::ContentError& e) {
            // rfind with start position 0 can match only at the very beginning, so the result is 0
            // for a message with this prefix and npos for any other.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << c.text << "\n  gave: " << e.what();
        }
    }
}

}  // namespace
}  // namespace playtest
