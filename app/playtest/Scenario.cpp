/*
 * Turns the JSON text of a test scenario into a Scenario, checking it strictly on the way.
 * LoadScenario reads the bytes, ParseScenario handles syntax, and Parser walks the document from
 * top-level settings down to steps, targets and conditions. Each value travels with its JsonPath,
 * so the first fault ends the parse with a ContentError that names the file, the place, what was
 * expected and often what was found. Flags, tutorial steps and player fields are checked against
 * the game's own model types; scene paths and cell indices are checked for form only, since no
 * scene is loaded here.
 */
#include "app/playtest/Scenario.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include "engine/scene_io/ContentError.h"
#include "engine/scene_io/JsonFieldReader.h"
#include "engine/scene_io/JsonPath.h"
#include "engine/scene_io/JsonSyntaxError.h"
#include "model/ETutorState.h"
#include "model/GameData.h"
#include "model/PlayerData.h"

namespace playtest {

namespace {

using nlohmann::json;

// Renders a found value for an error message. Containers are named by kind only, which keeps
// nested content out of a one-line message; numbers and booleans appear as JSON text, and strings
// keep their quotes, so the text "5" and the number 5 look different.
std::string Show(const json& value) {
    switch (value.type()) {
        case json::value_t::array:
            return "an array";
        case json::value_t::object:
            return "an object";
        case json::value_t::null:
            return "null";
        case json::value_t::string: {
            const auto& text = value.get_ref<const std::string&>();
            return text.size() > 40 ? json(text.substr(0, 40)).dump() + "..." : value.dump();
        }
        default:
            return value.dump();
    }
}

// The names of the attempt's true/false fields, as its field description lists them.
class BoolFieldNames final : public engine::Fields {
  public:
    // A sorted set, so error messages list the flags alphabetically and not in field order.
    std::set<std::string> names;
    // Only the name is kept, so the field's value in the described object plays no part.
    void Bool(const char* name, bool&, std::uint32_t) override { names.insert(name); }
    // The remaining kinds are ignored on purpose: a number, text or list field has no true/false
    // state to wait for, so its name must not pass as a flag.
    void Int(const char*, std::int32_t&, std::uint32_t) override {}
    void Float(const char*, float&, std::uint32_t) override {}
    void String(const char*, std::string&, std::uint32_t) override {}
    void Floats(const char*, float*, int, std::uint32_t) override {}
    void Enum(const char*, std::int32_t&, const engine::EnumInfo&, std::uint32_t) override {}
    void Reference(const char*, const engine::ReferenceSlot&, std::uint32_t) override {}
    void List(const char*, engine::ListAccess&, std::uint32_t) override {}
    void Record(const char*, const engine::RecordAccess&, std::uint32_t) override {}
};

// The separator is chosen by whether anything has been written yet, so none leads or trails:
// {"at", "wheel"} gives "at, wheel", and an empty set gives an empty string.
std::string Joined(const std::set<std::string>& names) {
    std::string out;
    for (const std::string& n : names) {
        out += out.empty() ? "" : ", ";
        out += n;
    }
    return out;
}

// Checks and converts one document. It holds nothing but the file name, so its methods are const
// and can be called in any order; a fault is thrown, so a caller never gets a half-filled result.
class Parser {
  public:
    // Keeps a reference, not a copy: the string passed in must outlive the parser.
    explicit Parser(const std::string& file) : file_(file) {}

    // Ends the parse. `found` is null when there is no single value to show, such as an absent
    // key. Being [[noreturn]], it can stand last in a function that returns a value.
    [[noreturn]] void Fail(const engine::JsonPath& at, const std::string& expected, const json* found) const {
        std::string detail = "expected " + expected;
        if (found != nullptr) {
            detail += ", found " + Show(*found);
        }
        throw engine::ContentError(file_, at.Render(), detail);
    }

    // Call this before OnlyKeys or any lookup by key: an iterator's key() works on JSON objects
    // only.
    void RequireObject(const json& value, const engine::JsonPath& at, const std::string& what) const {
        if (!value.is_object()) {
            Fail(at, what, &value);
        }
    }

    // Rejects keys not in `known`, naming the ones that are.
    void OnlyKeys(const json& object, const engine::JsonPath& at, const std::set<std::string>& known) const {
        // Unknown keys are errors and not skipped, so a misspelt optional key cannot quietly leave
        // a default in force.
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (known.count(it.key()) == 0) {
                const engine::JsonPath key = at.Key(it.key());
                throw engine::ContentError(file_, key.Render(),
                                           "unknown key; expected one of " + Joined(known));
            }
        }
    }

    // Returns a whole number with both limits included. Callers that cast the result to a narrower
    // type rely on `max` (and `min`) fitting that type.
    std::int64_t WholeNumber(const json& value, const engine::JsonPath& at, std::int64_t min,
                             std::int64_t max, const std::string& what) const {
        // The test is on the stored JSON type: 3 is accepted, while 3.0 is held as a
        // floating-point value and refused, though it is whole.
        if (value.is_number_integer() || value.is_number_unsigned()) {
            const auto n =
                value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(max)
                    ? max + 1
                    : value.get<std::int64_t>();
            if (n >= min && n <= max) {
                return n;
            }
        }
        // Wrong type and wrong range both end here, so `what` should describe the two together, as
        // "a cell index >= 0" does.
        Fail(at, what, &value);
    }

    // Accepts whole and fractional JSON numbers above `minExclusive`; the bound itself passes only
    // with `allowEqual`. With a bound of 0.0, 0 is refused and 0.001 accepted. There is no upper
    // bound, so a caller that needs one checks it afterwards.
    double Number(const json& value, const engine::JsonPath& at, double minExclusive, const std::string& what,
                  bool allowEqual = false) const {
        if (value.is_number()) {
            const double d = value.get<double>();
            if (std::isfinite(d) && (d > minExclusive || (allowEqual && d == minExclusive))) {
                return d;
            }
        }
        Fail(at, what, &value);
    }

    // The type test must come first, because get_ref throws the JSON library's own error on a
    // non-string. Empty text is refused; text of spaces alone is not.
    std::string Text(const json& value, const engine::JsonPath& at, const std::string& what) const {
        if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
            Fail(at, what, &value);
        }
        return value.get<std::string>();
    }

    // Checks the form only, not whether such an object exists. Reading path[0] relies on Text
    // having refused an empty string.
    std::string ScenePath(const json& value, const engine::JsonPath& at) const {
        std::string path = Text(value, at, "a scene path such as \"/Canvas/Top/MoneyText\"");
        if (path[0] != '/') {
            Fail(at, "a scene path starting with '/'", &value);
        }
        return path;
    }

    Target ParseTarget(const json& value, const engine::JsonPath& at) const {
        const std::string what =
            "a target: {\"cell\": INDEX}, {\"ui\": \"/scene/path\"} or {\"point\": [X, Y]}";
        // Exactly one key is allowed, so begin() below is that key and decides the kind: {"cell":
        // 12} becomes kind Cell with cell 12, while {"cell": 12, "ui": "/A"} is refused.
        if (!value.is_object() || value.size() != 1) {
            Fail(at, what, &value);
        }
        Target t;
        const auto it = value.begin();
        const engine::JsonPath inner = at.Key(it.key());
        if (it.key() == "cell") {
            t.kind = Target::Kind::Cell;
            // The upper limit is what the cast to int can hold, not the size of a board, which
            // isn't known here.
            t.cell = static_cast<int>(
                WholeNumber(*it, inner, 0, std::numeric_limits<std::int32_t>::max(), "a cell index >= 0"));
        } else if (it.key() == "ui") {
            t.kind = Target::Kind::Ui;
            t.path = ScenePath(*it, inner);
        } else if (it.key() == "point") {
            t.kind = Target::Kind::Point;
            // Order matters: the array test guards size() and the indexing, and the size test
            // guards elements 0 and 1.
            if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
                Fail(inner, "[X, Y] in screen pixels", &*it);
            }
            t.point = engine::Vec2((*it)[0].get<float>(), (*it)[1].get<float>());
        } else {
            Fail(at, what, &value);
        }
        return t;
    }

    Condition ParseCondition(const json& value, const engine::JsonPath& at) const {
        const std::string what =
            "a condition: {\"flag\": NAME}, {\"tutorial\": STEP} or {\"shown\": \"/scene/path\"}, "
            "with \"is\": false to wait for the opposite";
        RequireObject(value, at, what);
        OnlyKeys(value, at, {"flag", "tutorial", "shown", "is"});
        Condition c;
        // Counts the kinds present instead of stopping at the first, so that none and several are
        // both caught below: {"flag": ..., "shown": ...} counts 2.
        int kinds = 0;
        // Each lookup with [] follows a contains(): on a const JSON object, [] cannot add an
        // absent key, and reading one is undefined.
        if (value.contains("flag")) {
            ++kinds;
            c.kind = Condition::Kind::Flag;
            const engine::JsonPath flagAt = at.Key("flag");
            c.name = Text(value["flag"], flagAt, "the name of a flag of the attempt");
            // A throwaway attempt describes its own fields, so the accepted names follow GameData:
            // a true/false field added to its description is accepted here with no change.
            GameData probe;
            BoolFieldNames flags;
            probe.Describe(flags);
            if (flags.names.count(c.name) == 0) {
                Fail(flagAt, "a flag of the attempt (" + Joined(flags.names) + ")", &value["flag"]);
            }
        }
        if (value.contains("tutorial")) {
            ++kinds;
            c.kind = Condition::Kind::Tutorial;
            const engine::JsonPath stepAt = at.Key("tutorial");
            const engine::EnumInfo& info = engine::EnumTraits<ETutorState>::Info();
            c.name = Text(value["tutorial"], stepAt, "a tutorial step name");
            // The name is checked against the enum's own table but stored as text; the numeric
            // value isn't kept.
            if (!info.ValueOf(c.name)) {
                std::set<std::string> names;
                for (const auto& [n, v] : info.values) {
                    names.insert(n);
                }
                Fail(stepAt, "a tutorial step (" + Joined(names) + ")", &value["tutorial"]);
            }
        }
        if (value.contains("shown")) {
            ++kinds;
            c.kind = Condition::Kind::Shown;
            const engine::JsonPath shownAt = at.Key("shown");
            c.name = ScenePath(value["shown"], shownAt);
        }
        // Runs after the separate checks, so a bad flag name is reported before a wrong number of
        // kinds.
        if (kinds != 1) {
            Fail(at, what, &value);
        }
        if (value.contains("is")) {
            const engine::JsonPath isAt = at.Key("is");
            // "is" belongs to flags and shown objects only. With a tutorial step even a valid true
            // is refused, and the message then speaks of the step and not of the type. When "is"
            // is left out, the condition keeps its initial value.
            if (!value["is"].is_boolean() || c.kind == Condition::Kind::Tutorial) {
                Fail(isAt,
                     c.kind == Condition::Kind::Tutorial ? "no \"is\" with a tutorial step" : "true or false",
                     &value["is"]);
            }
            c.value = value["is"].get<bool>();
        }
        return c;
    }

    // The first branch whose key is present picks the kind, and `only` then refuses keys of other
    // kinds. So {"tap": ..., "drag": ...} is taken as a tap and fails on "drag" as an unknown key.
    // A new kind needs a branch here, a mention in `what` and a name in StepKindName.
    Step ParseStep(const json& value, const engine::JsonPath& at, std::size_t index) const {
        const std::string what =
            "a step object with one of frames, seconds, until, press, move, release, tap, drag, wheel, "
            "pinch, "
            "stall, restart, snapshot";
        RequireObject(value, at, what);
        Step s;
        // The position in the "steps" list, counted from 0.
        s.index = index;
        auto only = [&](std::set<std::string> keys) { OnlyKeys(value, at, keys); };
        // A step that has "until" is left to that branch even if it also has "frames" or
        // "seconds"; the error then lists "maxFrames" and "maxSeconds", the keys that limit a
        // wait.
        if (value.contains("frames") && !value.contains("until")) {
            only({"frames"});
            s.kind = Step::Kind::Frames;
            const engine::JsonPath n = at.Key("frames");
            // 0 is allowed here, unlike "maxFrames", which starts at 1. The cap of 100000000 also
            // keeps the cast to int exact.
            s.frames = static_cast<int>(WholeNumber(value["frames"], n, 0, 100000000, "a frame count >= 0"));
        } else if (value.contains("seconds") && !value.contains("until")) {
            only({"seconds"});
            s.kind = Step::Kind::Seconds;
            const engine::JsonPath n = at.Key("seconds");
            s.seconds = Number(value["seconds"], n, 0.0, "seconds of game time > 0");
        } else if (value.contains("until")) {
            only({"until", "maxFrames", "maxSeconds"});
            s.kind = Step::Kind::Until;
            const engine::JsonPath c = at.Key("until");
            s.condition = ParseCondition(value["until"], c);
            const bool frames = value.contains("maxFrames");
            const bool seconds = value.contains("maxSeconds");
            // Equal means both limits or neither: a wait without a limit might never end, and two
            // limits would leave open which one counts.
            if (frames == seconds) {
                Fail(at, "exactly one limit: \"maxFrames\": N or \"maxSeconds\": T", nullptr);
            }
            if (frames) {
                const engine::JsonPath n = at.Key("maxFrames");
                s.frames =
                    static_cast<int>(WholeNumber(value["maxFrames"], n, 1, 100000000, "a frame count >= 1"));
            } else {
                const engine::JsonPath n = at.Key("maxSeconds");
                s.seconds = Number(value["maxSeconds"], n, 0.0, "seconds of game time > 0");
                // Tells the reader of the step which field holds the limit: `seconds` when set,
                // `frames` otherwise.
                s.limitInSeconds = true;
            }
        } else if (value.contains("press") || value.contains("move") || value.contains("release") ||
                   value.contains("tap")) {
            // The four pointer steps share one shape, a key with a target, so the key is found
            // once and then used for the check, the kind and the lookup.
            const char* key = value.contains("press")     ? "press"
                              : value.contains("move")    ? "move"
                              : value.contains("release") ? "release"
                                                          : "tap";
            only({key});
            // Wrapped in std::string so that == compares the text; on two char pointers it would
            // compare addresses.
            s.kind = std::string(key) == "press"     ? Step::Kind::Press
                     : std::string(key) == "move"    ? Step::Kind::Move
                     : std::string(key) == "release" ? Step::Kind::Release
                                                     : Step::Kind::Tap;
            const engine::JsonPath t = at.Key(key);
            s.target = ParseTarget(value[key], t);
        } else if (value.contains("drag")) {
            only({"drag", "framesPerCell"});
            s.kind = Step::Kind::Drag;
            const engine::JsonPath d = at.Key("drag");
            const json& cells = value["drag"];
            if (!cells.is_array() || cells.size() < 2) {
                Fail(d, "a list of at least two cell indices", &cells);
            }
            // Cells are kept in the order given. Repeated or non-neighbouring indices pass, as
            // only the range of each number is checked.
            for (std::size_t i = 0; i < cells.size(); ++i) {
                const engine::JsonPath c = d.Index(i);
                s.cells.push_back(static_cast<int>(WholeNumber(
                    cells[i], c, 0, std::numeric_limits<std::int32_t>::max(), "a cell index >= 0")));
            }
            // Optional: without it the step keeps its initial pace.
            if (value.contains("framesPerCell")) {
                const engine::JsonPath n = at.Key("framesPerCell");
                s.framesPerCell = static_cast<int>(
                    WholeNumber(value["framesPerCell"], n, 1, 600, "a frame count from 1 to 600"));
            }
        } else if (value.contains("wheel")) {
            only({"wheel", "at"});
            s.kind = Step::Kind::Wheel;
            const engine::JsonPath w = at.Key("wheel");
            // The number test comes first, as get<double>() throws on text. Zero is refused
            // because such a step would scroll nothing; the sign gives the direction.
            if (!value["wheel"].is_number() || value["wheel"].get<double>() == 0.0 ||
                !std::isfinite(value["wheel"].get<double>())) {
                Fail(w, "wheel notches other than 0 (positive scrolls up)", &value["wheel"]);
            }
            s.notches = value["wheel"].get<float>();
            // Without "at" the step keeps the target it was built with.
            if (value.contains("at")) {
                const engine::JsonPath t = at.Key("at");
                s.target = ParseTarget(value["at"], t);
            }
        } else if (value.contains("pinch")) {
            only({"pinch"});
            s.kind = Step::Kind::Pinch;
            const engine::JsonPath p = at.Key("pinch");
            const json& pinch = value["pinch"];
            RequireObject(pinch, p, "{\"at\": TARGET, \"from\": PIXELS, \"to\": PIXELS[, \"frames\": N]}");
            OnlyKeys(pinch, p, {"at", "from", "to", "frames"});
            // Checked before any of the three is read, so an absent key is reported by name and
            // never looked up.
            for (const char* key : {"at", "from", "to"}) {
                if (!pinch.contains(key)) {
                    Fail(p, std::string("a \"") + key + "\" key", nullptr);
                }
            }
            const engine::JsonPath t = p.Key("at");
            s.target = ParseTarget(pinch["at"], t);
            const engine::JsonPath from = p.Key("from");
            const engine::JsonPath to = p.Key("to");
            s.fromDistance =
                static_cast<float>(Number(pinch["from"], from, 0.0, "a finger distance in pixels > 0"));
            s.toDistance =
                static_cast<float>(Number(pinch["to"], to, 0.0, "a finger distance in pixels > 0"));
            // The pinch's own default, used when "frames" is left out; a written value replaces it
            // and must lie between 1 and 600.
            s.frames = 10;
            if (pinch.contains("frames")) {
                const engine::JsonPath n = p.Key("frames");
                s.frames =
                    static_cast<int>(WholeNumber(pinch["frames"], n, 1, 600, "a frame count from 1 to 600"));
            }
        } else if (value.contains("stall")) {
            only({"stall"});
            s.kind = Step::Kind::Stall;
            const engine::JsonPath n = at.Key("stall");
            // Shares the `seconds` field with the "seconds" and "until" steps, but here it means
            // real time and not game time, so read it together with the kind.
            s.seconds = Number(value["stall"], n, 0.0, "real seconds > 0");
        } else if (value.contains("restart")) {
            only({"restart"});
            s.kind = Step::Kind::Restart;
            const engine::JsonPath r = at.Key("restart");
            // Compared as a JSON value, so only true passes: false, 1 and "true" are all refused.
            if (value["restart"] != json(true)) {
                Fail(r, "true", &value["restart"]);
            }
        } else if (value.contains("snapshot")) {
            only({"snapshot"});
            s.kind = Step::Kind::Snapshot;
            const engine::JsonPath n = at.Key("snapshot");
            s.name = Text(value["snapshot"], n, "a snapshot name");
        } else {
            // Reached by an empty object, and by one holding just unknown keys or companions such
            // as {"maxFrames": 5}.
            Fail(at, what, &value);
        }
        return s;
    }

    // "steps" is the one required key; any other that is absent leaves the Scenario's initial
    // value. An empty list of steps is accepted.
    Scenario Parse(const json& doc) const {
        const engine::JsonPath top;
        RequireObject(doc, top, "a scenario object");
        OnlyKeys(doc, top,
                 {"seed", "dt", "content", "scene", "store", "levelTemplate", "labels", "watch", "steps"});
        Scenario sc;
        sc.file = file_;
        if (doc.contains("seed")) {
            const engine::JsonPath at = top.Key("seed");
            sc.seed = static_cast<std::uint64_t>(
                WholeNumber(doc["seed"], at, 0, std::numeric_limits<std::int64_t>::max(), "a seed >= 0"));
        }
        if (doc.contains("dt")) {
            const engine::JsonPath at = top.Key("dt");
            sc.dt = Number(doc["dt"], at, 0.0, "seconds per frame > 0 and at most 1");
            // Number has no upper bound, so the other end of the range is checked here; exactly 1
            // passes.
            if (sc.dt > 1.0) {
                Fail(at, "seconds per frame > 0 and at most 1", &doc["dt"]);
            }
        }
        if (doc.contains("content")) {
            const engine::JsonPath at = top.Key("content");
            std::filesystem::path root = Text(doc["content"], at, "a content folder");
            // A relative folder counts from the scenario file and not from the working directory,
            // so a scenario works wherever the program is started. For "tests/a.json",
            // "../content" becomes "tests/../content" and then "content". The path is tidied as
            // text only: the disk is not consulted, so an absent folder isn't noticed here.
            if (root.is_relative()) {
                root = std::filesystem::path(file_).parent_path() / root;
            }
            sc.contentRoot = root.lexically_normal().string();
        }
        if (doc.contains("scene")) {
            const engine::JsonPath at = top.Key("scene");
            sc.scene = Text(doc["scene"], at, "a content path such as \"scenes/game\"");
        }
        if (doc.contains("store")) {
            const engine::JsonPath at = top.Key("store");
            const json& store = doc["store"];
            RequireObject(store, at, "{\"player\": {FIELD: VALUE}, \"entries\": {KEY: STRING or INT}}");
            OnlyKeys(store, at, {"player", "entries"});
            if (store.contains("player")) {
                const engine::JsonPath p = at.Key("player");
                RequireObject(store["player"], p, "player-record fields by name");
                // The record's own field reader names the field and what it takes.
                PlayerData probe;
                // Read for its errors alone; the probe is then dropped. The JSON itself is kept,
                // so the scenario still holds just the fields it names and not a full record of
                // defaults.
                engine::JsonFieldReader().Read(probe, store["player"], file_, p);
                sc.player = store["player"];
            }
            if (store.contains("entries")) {
                const engine::JsonPath e = at.Key("entries");
                RequireObject(store["entries"], e, "store entries: {KEY: STRING or 32-bit INT}");
                for (auto it = store["entries"].begin(); it != store["entries"].end(); ++it) {
                    const engine::JsonPath k = e.Key(it.key());
                    // The JSON type picks the stored type: "5" is kept as a string, 5 as a 32-bit
                    // integer. An empty string is allowed here, unlike in Text; booleans and
                    // fractions fail in WholeNumber.
                    if (it->is_string()) {
                        sc.entries[it.key()] = it->get<std::string>();
                    } else {
                        sc.entries[it.key()] = static_cast<std::int32_t>(WholeNumber(
                            *it, k, std::numeric_limits<std::int32_t>::min(),
                            std::numeric_limits<std::int32_t>::max(), "a string or a 32-bit whole number"));
                    }
                }
            }
        }
        if (doc.contains("levelTemplate")) {
            const engine::JsonPath at = top.Key("levelTemplate");
            sc.levelTemplate = static_cast<int>(WholeNumber(
                doc["levelTemplate"], at, 0, 100000, "a position in the loader's list of levels, >= 0"));
        }
        if (doc.contains("labels")) {
            const engine::JsonPath at = top.Key("labels");
            RequireObject(doc["labels"], at, "report names of labels: {NAME: OBJECT NAME or /scene/path}");
            for (auto it = doc["labels"].begin(); it != doc["labels"].end(); ++it) {
                const engine::JsonPath k = at.Key(it.key());
                // Uses Text and not ScenePath, because a plain object name without a leading '/'
                // is also valid.
                sc.labels[it.key()] = Text(*it, k, "an object name or a scene path");
            }
        }
        if (doc.contains("watch")) {
            const engine::JsonPath at = top.Key("watch");
            if (!doc["watch"].is_array()) {
                Fail(at, "a list of scene paths", &doc["watch"]);
            }
            // Order and duplicates are kept as written.
            for (std::size_t i = 0; i < doc["watch"].size(); ++i) {
                const engine::JsonPath w = at.Index(i);
                sc.watch.push_back(ScenePath(doc["watch"][i], w));
            }
        }
        // Checked after the optional keys, so a fault in one of those is reported first.
        if (!doc.contains("steps")) {
            Fail(top, "a \"steps\" list", nullptr);
        }
        const engine::JsonPath stepsAt = top.Key("steps");
        if (!doc["steps"].is_array()) {
            Fail(stepsAt, "a list of steps", &doc["steps"]);
        }
        for (std::size_t i = 0; i < doc["steps"].size(); ++i) {
            const engine::JsonPath at = stepsAt.Index(i);
            sc.steps.push_back(ParseStep(doc["steps"][i], at, i));
        }
        return sc;
    }

  private:
    const std::string& file_;
};

}  // namespace

// `file` is not opened here: it names the source in errors and is the base for a relative content
// folder, so text from elsewhere should still come with a sensible path.
Scenario ParseScenario(std::string_view text, const std::string& file) {
    json doc;
    try {
        doc = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        // Syntax faults become the same error type as content faults, so callers handle one kind.
        // The path is empty because no document exists yet to point into; the description is built
        // from the text and the parser's error.
        throw engine::ContentError(file, "", engine::DescribeJsonSyntaxError(text, e));
    }
    return Parser(file).Parse(doc);
}

Scenario LoadScenario(const std::string& path) {
    // Binary mode keeps line endings as they are on disk, so positions in a syntax error match the
    // file's bytes.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw engine::ContentError(path, "", "cannot read the file");
    }
    std::ostringstream text;
    // An empty file gives empty text, which the JSON parser rejects, so it ends as a ContentError
    // too.
    text << in.rdbuf();
    return ParseScenario(text.str(), path);
}

// Gives each kind the same word as its key in the scenario file; keep the two in step. The views
// point to string literals and so stay valid for the whole run.
std::string_view StepKindName(Step::Kind kind) {
    switch (kind) {
        case Step::Kind::Frames:
            return "frames";
        case Step::Kind::Seconds:
            return "seconds";
        case Step::Kind::Until:
            return "until";
        case Step::Kind::Press:
            return "press";
        case Step::Kind::Move:
            return "move";
        case Step::Kind::Release:
            return "release";
        case Step::Kind::Tap:
            return "tap";
        case Step::Kind::Drag:
            return "drag";
        case Step::Kind::Wheel:
            return "wheel";
        case Step::Kind::Pinch:
            return "pinch";
        case Step::Kind::Stall:
            return "stall";
        case Step::Kind::Restart:
            return "restart";
        case Step::Kind::Snapshot:
            return "snapshot";
    }
    // Reached only by a value outside the listed kinds. With no default case above, a compiler can
    // warn when a new kind is left out.
    return "step";
}

}  // namespace playtest
