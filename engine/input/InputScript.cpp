/*
 * Turns script text into ScriptedEvents, one for each line that holds a word. ParseInputScript
 * cuts the text at newlines and numbers the lines, LineReader splits a line into words, and
 * ParseLine takes them in order: trigger, its value, event name, arguments, end of line. A check
 * peeks at a word and takes it only once accepted, so Fail can quote the word it stands on. The
 * first bad line throws, and no events are returned.
 */
#include "engine/input/InputScript.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace engine {

namespace {

// Message text only; ParseLine compares the names itself, so a new event needs both changed.
constexpr const char* kEventNames =
    "down, move, up, wheel, touch_begin, touch_move, touch_end or touch_cancel";

// The whitespace-separated words of one line, without its comment.
class LineReader {
  public:
    LineReader(std::string_view line, std::string_view source, int number)
        : source_(source), number_(number) {
        // Without a '#', find gives npos and the whole line stays. The mark needs no space before
        // it: "960#note" leaves "960".
        line = line.substr(0, line.find('#'));
        std::size_t at = 0;
        while (at < line.size()) {
            // '\r' counts as a space, so a line ending in CR LF leaves nothing stuck to its last
            // word.
            std::size_t start = line.find_first_not_of(" \t\r\v\f", at);
            if (start == std::string_view::npos) {
                break;
            }
            std::size_t end = line.find_first_of(" \t\r\v\f", start);
            if (end == std::string_view::npos) {
                end = line.size();
            }
            words_.push_back(line.substr(start, end - start));
            at = end;
        }
    }

    bool Empty() const { return words_.empty(); }
    bool AtEnd() const { return next_ >= words_.size(); }
    std::string_view Peek() const { return AtEnd() ? std::string_view() : words_[next_]; }
    std::string_view Take() { return AtEnd() ? std::string_view() : words_[next_++]; }

    [[noreturn]] void Fail(const std::string& expected) const {
        std::string found = AtEnd() ? std::string("end of line") : "'" + std::string(Peek()) + "'";
        throw std::runtime_error(std::string(source_) + " line " + std::to_string(number_) + ": expected " +
                                 expected + ", found " + found);
    }

    // A whole number >= 0.
    int Count(const std::string& what) {
        int value = 0;
        std::string_view word = Peek();
        // from_chars stops at the first character that does not fit, so the end check refuses
        // "12x" and "1.5". A value too big for int comes back as an error, and "-1" parses but
        // fails the sign test.
        auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (AtEnd() || error != std::errc() || end != word.data() + word.size() || value < 0) {
            Fail(what + " (a whole number, 0 or more)");
        }
        Take();
        return value;
    }

    // A finite decimal number. strtod alone would also take "inf", "nan" and hex floats.
    double Number(const std::string& what, bool nonNegative = false) {
        std::string word(Peek());
        bool plain = !word.empty() && word.find_first_not_of("0123456789+-.eE") == std::string::npos;
        char* end = nullptr;
        double value = plain ? std::strtod(word.c_str(), &end) : 0.0;
        // The character test lets "1-2" through, but strtod stops after the 1 and the end check
        // refuses it; "1e999" becomes infinite and fails isfinite.
        if (!plain || end != word.c_str() + word.size() || !std::isfinite(value) ||
            (nonNegative && value < 0.0)) {
            Fail(what);
        }
        Take();
        return value;
    }

    Vec2 Position(std::string_view event) {
        std::string of = " for '" + std::string(event) + "'";
        float x = static_cast<float>(Number("x in pixels" + of));
        float y = static_cast<float>(Number("y in pixels" + of));
        return {x, y};
    }

  private:
    // This and words_ are views, so the script text and its name must outlive the reader.
    std::string_view source_;
    int number_;
    std::vector<std::string_view> words_;
    std::size_t next_ = 0;
};

// "frame 10 down 540 960" gives trigger Frame, frame 10 and PointerDown at (540, 960); time keeps
// its default.
ScriptedEvent ParseLine(LineReader& reader, int number) {
    ScriptedEvent scripted;
    scripted.line = number;

    std::string_view trigger = reader.Peek();
    if (trigger == "frame") {
        reader.Take();
        scripted.trigger = ScriptedEvent::Trigger::Frame;
        scripted.frame = reader.Count("a frame number after 'frame'");
    } else if (trigger == "time") {
        reader.Take();
        scripted.trigger = ScriptedEvent::Trigger::Time;
        scripted.time = reader.Number("a time after 'time' (seconds, 0 or more)", true);
    } else {
        reader.Fail("'frame' or 'time' at the start of the line");
    }

    // At the end of the line this is an empty view, which matches no name and so reaches the last
    // Fail.
    std::string_view name = reader.Peek();
    InputEvent& e = scripted.event;
    if (name == "down" || name == "move" || name == "up") {
        reader.Take();
        e.type = name == "down"   ? InputEventType::PointerDown
                 : name == "move" ? InputEventType::PointerMove
                                  : InputEventType::PointerUp;
        e.position = reader.Position(name);
    } else if (name == "wheel") {
        reader.Take();
        e.type = InputEventType::Wheel;
        e.wheelNotches = static_cast<float>(reader.Number("wheel notches for 'wheel'"));
    } else if (name == "touch_begin" || name == "touch_move" || name == "touch_end" ||
               name == "touch_cancel") {
        reader.Take();
        e.type = name == "touch_begin"  ? InputEventType::TouchBegin
                 : name == "touch_move" ? InputEventType::TouchMove
                 : name == "touch_end"  ? InputEventType::TouchEnd
                                        : InputEventType::TouchCancel;
        e.touchId = reader.Count("a touch id for '" + std::string(name) + "'");
        e.position = reader.Position(name);
    } else {
        reader.Fail(std::string("an event (") + kEventNames + ")");
    }

    // Without this check "up 600 900 5" would pass with the 5 dropped.
    if (!reader.AtEnd()) {
        reader.Fail("end of line after '" + std::string(name) + "'");
    }
    return scripted;
}

}  // namespace

std::vector<ScriptedEvent> ParseInputScript(std::string_view text, std::string_view sourceName) {
    std::vector<ScriptedEvent> events;
    int number = 0;
    std::size_t at = 0;
    // The <= also visits the text after the last newline, even when it is empty; at then becomes
    // size + 1 and ends the loop.
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        ++number;
        LineReader reader(text.substr(at, end - at), sourceName, number);
        if (!reader.Empty()) {
            events.push_back(ParseLine(reader, number));
        }
        at = end + 1;
    }
    return events;
}

std::vector<ScriptedEvent> LoadInputScript(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot open input script '" + path + "'");
    }
    std::ostringstream text;
    text << file.rdbuf();
    // An empty file sets the fail bit on text, not the bad bit on file, so it parses to no events.
    if (file.bad()) {
        throw std::runtime_error("cannot read input script '" + path + "'");
    }
    return ParseInputScript(text.str(), path);
}

}  // namespace engine
