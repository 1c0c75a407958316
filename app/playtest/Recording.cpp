/*
 * Turns a Recording into a file of JSON lines and back. WriteRecording puts the starting state in
 * a header and then adds one line per frame, building the file under a temporary name;
 * ReadRecording checks the header, then every frame, then the frame total. Keys and array
 * positions are written in one function and read in another, so a change to one side needs the
 * same change on the other.
 */
#include "app/playtest/Recording.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace playtest {

namespace {

using nlohmann::json;

constexpr const char* kFormat = "hexhold-replay";
constexpr int kVersion = 1;

// The floats widen to double without loss and the JSON library prints enough digits to read the
// same value back, so the restored timing is bit for bit the same.
json TimeJson(const engine::TimeState& t) {
    return {{"deltaTime", t.deltaTime},
            {"unscaledDeltaTime", t.unscaledDeltaTime},
            {"time", t.time},
            {"unscaledTime", t.unscaledTime},
            {"realtimeSinceStartup", t.realtimeSinceStartup},
            {"fixedDeltaTime", t.fixedDeltaTime},
            {"fixedTime", t.fixedTime},
            {"timeScale", t.timeScale},
            {"maximumDeltaTime", t.maximumDeltaTime},
            {"frameCount", t.frameCount}};
}

// Each key is required: at() throws on a missing one, and ReadRecording reports that as an
// incomplete header.
void ReadTime(const json& j, engine::TimeState& t) {
    t.deltaTime = j.at("deltaTime").get<float>();
    t.unscaledDeltaTime = j.at("unscaledDeltaTime").get<float>();
    t.time = j.at("time").get<float>();
    t.unscaledTime = j.at("unscaledTime").get<float>();
    t.realtimeSinceStartup = j.at("realtimeSinceStartup").get<double>();
    t.fixedDeltaTime = j.at("fixedDeltaTime").get<float>();
    t.fixedTime = j.at("fixedTime").get<float>();
    t.timeScale = j.at("timeScale").get<float>();
    t.maximumDeltaTime = j.at("maximumDeltaTime").get<float>();
    t.frameCount = j.at("frameCount").get<int>();
}

}  // namespace

// Rounds down to the tick at or before the reading. Half a second is exactly 524288 ticks; a
// sixtieth is 17476.27 and becomes 17476.
std::int64_t TicksOf(double seconds) {
    return static_cast<std::int64_t>(std::floor(seconds * kTicksPerSecond));
}

// Replaces a file already at that path, and throws if writing or renaming fails. The frame count
// goes in the header so that ReadRecording can notice missing lines.
void WriteRecording(const Recording& r, const std::filesystem::path& file) {
    json header = {{"format", kFormat},
                   {"version", kVersion},
                   {"content", r.contentVersion},
                   {"scene", r.scene},
                   {"seed", r.seed},
                   {"development", r.development},
                   {"time", TimeJson(r.checkpoint.time)},
                   {"startReal", r.checkpoint.startReal},
                   {"lastReal", r.checkpoint.lastReal},
                   {"fixedAccumulator", r.checkpoint.fixedAccumulator},
                   {"random", {r.random.state, r.random.increment}},
                   {"screen", {r.screenWidth, r.screenHeight}},
                   {"frames", r.frames.size()},
                   {"finalHash", r.finalHash}};
    json store = json::object();
    for (const auto& [key, value] : r.store) {
        // The JSON type carries the kind of entry: the string "7" stays quoted and the int 7 does
        // not, and ReadRecording picks the variant from that.
        store[key] = std::holds_alternative<std::string>(value) ? json(std::get<std::string>(value))
                                                                : json(std::get<std::int32_t>(value));
    }
    header["store"] = std::move(store);

    // The temporary file lies in the same folder, so the rename stays on one file system. Its
    // extension is .partial, so AttemptRecorder::Prune does not count a leftover as a recording.
    const std::filesystem::path partial = file.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << header.dump() << '\n';
        for (const RecordedFrame& frame : r.frames) {
            json line = {{"t", frame.tick}};
            // Frames without input leave "e" out, so a quiet frame is as short as {"t":17476}.
            if (!frame.events.empty()) {
                json events = json::array();
                for (const engine::InputEvent& e : frame.events) {
                    events.push_back(
                        {static_cast<int>(e.type), e.position.x, e.position.y, e.wheelNotches, e.touchId});
                }
                line["e"] = std::move(events);
            }
            if (frame.screen) {
                line["screen"] = {frame.screen->first, frame.screen->second};
            }
            out << line.dump() << '\n';
        }
        // Flushing first brings errors on still buffered data into the check below. The end of the
        // block then closes the file before it is renamed.
        out.flush();
        if (!out) {
            throw std::runtime_error("cannot write the recording " + partial.string());
        }
    }
    // Whole or not at all: a crash while writing leaves no half recording under the real name.
    std::filesystem::rename(partial, file);
}

Recording ReadRecording(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error(file.string() + ": cannot read the file");
    }
    Recording r;
    std::string text;
    int lineNumber = 0;
    // Builds the exception and leaves the throw to the caller. It holds lineNumber by reference,
    // so the message names the line being read at that moment.
    auto fail = [&](const std::string& what) -> std::runtime_error {
        return std::runtime_error(file.string() + " line " + std::to_string(lineNumber) + ": " + what);
    };
    if (!std::getline(in, text)) {
        throw std::runtime_error(file.string() + ": the file is empty; expected a hexhold replay");
    }
    lineNumber = 1;
    // With exceptions turned off, text that is not JSON gives a discarded value, which is not an
    // object and so fails the next check with a message naming the file and line.
    json header = json::parse(text, nullptr, false);
    if (!header.is_object() || header.value("format", "") != kFormat) {
        throw fail("expected a hexhold replay header (\"format\": \"hexhold-replay\")");
    }
    // The version is checked before the other fields, so another format version is reported as
    // such and not as an incomplete header.
    if (header.value("version", 0) != kVersion) {
        throw fail("expected replay version " + std::to_string(kVersion) + ", found " +
                   header.value("version", json(nullptr)).dump());
    }
    std::size_t frames = 0;
    try {
        r.contentVersion = header.at("content").get<std::string>();
        r.scene = header.at("scene").get<std::string>();
        r.seed = header.at("seed").get<std::uint64_t>();
        r.development = header.at("development").get<bool>();
        ReadTime(header.at("time"), r.checkpoint.time);
        r.checkpoint.startReal = header.at("startReal").get<double>();
        r.checkpoint.lastReal = header.at("lastReal").get<double>();
        r.checkpoint.fixedAccumulator = header.at("fixedAccumulator").get<float>();
        r.random.state = header.at("random").at(0).get<std::uint64_t>();
        r.random.increment = header.at("random").at(1).get<std::uint64_t>();
        r.screenWidth = header.at("screen").at(0).get<int>();
        r.screenHeight = header.at("screen").at(1).get<int>();
        frames = header.at("frames").get<std::size_t>();
        // Unlike the fields above, the final hash may be absent; it is then left empty, meaning
        // unknown.
        r.finalHash = header.value("finalHash", "");
        for (const auto& [key, value] : header.at("store").items()) {
            if (value.is_string()) {
                r.store[key] = value.get<std::string>();
            } else {
                r.store[key] = value.get<std::int32_t>();
            }
        }
    } catch (const json::exception& e) {
        throw fail(std::string("the header is incomplete: ") + e.what());
    }
    while (std::getline(in, text)) {
        ++lineNumber;
        // A line that is not JSON, a blank one included, gives a discarded value here; the first
        // at() on it throws and ends in the frame message below.
        const json line = json::parse(text, nullptr, false);
        RecordedFrame frame;
        try {
            frame.tick = line.at("t").get<std::int64_t>();
            if (line.contains("e")) {
                for (const json& e : line.at("e")) {
                    const int type = e.at(0).get<int>();
                    // The number is checked before the cast, since an event type outside the enum
                    // would otherwise reach the game. The error thrown here is not a
                    // json::exception, so the catch below lets it through with its own text.
                    if (type < 0 || type > static_cast<int>(engine::InputEventType::TouchCancel)) {
                        throw fail("unknown input event type " + std::to_string(type));
                    }
                    engine::InputEvent event;
                    event.type = static_cast<engine::InputEventType>(type);
                    event.position = {e.at(1).get<float>(), e.at(2).get<float>()};
                    event.wheelNotches = e.at(3).get<float>();
                    event.touchId = e.at(4).get<int>();
                    frame.events.push_back(event);
                }
            }
            if (line.contains("screen")) {
                frame.screen =
                    std::make_pair(line.at("screen").at(0).get<int>(), line.at("screen").at(1).get<int>());
            }
        } catch (const json::exception&) {
            throw fail("expected a frame {\"t\": TICKS, \"e\": [[TYPE, X, Y, NOTCHES, TOUCH], ...]}");
        }
        r.frames.push_back(std::move(frame));
    }
    // A file cut in the middle of a line already fails to parse. This catches one cut between
    // lines, such as a header announcing 600 frames with 412 behind it, and also one with too
    // many.
    if (r.frames.size() != frames) {
        throw std::runtime_error(file.string() + ": the header announces " + std::to_string(frames) +
                                 " frames, the file holds " + std::to_string(r.frames.size()) +
                                 " (a cut-off recording)");
    }
    return r;
}

}  // namespace playtest
