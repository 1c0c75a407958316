#pragma once
// A scenario: one headless run of the game written down as data — the seed, the store the game finds, and the
// steps a player (or a test) takes. docs/scenario-format.md describes the JSON form with a worked example.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace playtest {

// Where on the screen a pointer goes: a cell of the attempt's list, a UI element by scene path, or a screen
// point in pixels (origin bottom-left).
struct Target {
    enum class Kind { Cell, Ui, Point };
    Kind kind = Kind::Point;
    int cell = 0;
    std::string path;
    engine::Vec2 point{0.0f, 0.0f};
};

// What `until` waits for.
struct Condition {
    enum class Kind { Flag, Tutorial, Shown };
    Kind kind = Kind::Flag;
    // Flag: a true/false field of the attempt (gameStart, winFail, ...). Tutorial: a step name. Shown: a
    // scene path.
    std::string name;
    // Flag and Shown: the value waited for.
    bool value = true;
};

struct Step {
    enum class Kind {
        Frames,    // run `frames` frames
        Seconds,   // run frames until `seconds` more game time has passed
        Until,     // run until `condition` holds; `frames`/`seconds` is the limit
        Press,     // mouse button down at `target`, then one frame
        Move,      // mouse moves to `target`, then one frame
        Release,   // mouse button up at `target`, then one frame
        Tap,       // finger down and up at `target`
        Drag,      // finger down on cells[0], through each cell in turn, up on the last
        Wheel,     // wheel notches (pointer moved to `target` first when given)
        Pinch,     // two fingers around `target`, from `fromDistance` to `toDistance` pixels apart
        Stall,     // the real-time clock jumps `seconds` ahead before the next frame
        Restart,   // the program quits and starts again on the same store
        Snapshot,  // the state under `name` in the report
    };
    Kind kind = Kind::Frames;
    int frames = 0;
    double seconds = 0.0;
    bool limitInSeconds = false;
    Condition condition;
    std::optional<Target> target;
    std::vector<int> cells;
    int framesPerCell = 4;
    float notches = 0.0f;
    float fromDistance = 0.0f;
    float toDistance = 0.0f;
    std::string name;
    // Index in the scenario's `steps`, for messages.
    std::size_t index = 0;
};

// A raw store entry as the store holds it.
using StoreValue = std::variant<std::string, std::int32_t>;

struct Scenario {
    std::string file;
    std::uint64_t seed = 1;
    // Real seconds the clock advances per frame; game time follows it.
    double dt = 1.0 / 60.0;
    std::string contentRoot;  // empty: the game's content
    std::string scene;        // empty: the first scene of the build list (the game)
    // Player-record fields by name, as the JSON object given (written through the game's save code).
    std::optional<nlohmann::json> player;
    std::map<std::string, StoreValue> entries;
    std::optional<int> levelTemplate;
    // Report names of text labels → object name or scene path.
    std::map<std::string, std::string> labels;
    std::vector<std::string> watch;
    std::vector<Step> steps;
};

// Parses scenario text. A scenario that does not say what is expected throws engine::ContentError naming
// `file`, the JSON path of the fault and what was expected there. Relative content roots are taken from the
// scenario file's folder.
Scenario ParseScenario(std::string_view text, const std::string& file);
Scenario LoadScenario(const std::string& path);

std::string_view StepKindName(Step::Kind kind);

}  // namespace playtest
