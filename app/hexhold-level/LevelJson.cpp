/*
 * Parses level text into ordered JSON and writes it back in a compact layout. ParseJsonText feeds
 * the parser's events to a KeyTracker, which notes repeated keys with their paths, then holds the
 * raw text against the engine's limits. FormatJson walks the document with Write, which asks
 * Compact for a value's one-line form and breaks the value up when that is too wide. NumberJson
 * and FloatJson choose how a number is stored before it is written.
 */
#include "app/hexhold-level/LevelJson.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <utility>

#include "engine/scene_io/JsonLimits.h"
#include "engine/scene_io/JsonSyntaxError.h"

namespace leveltool {

namespace {

// Decides how a key appears in a path: a plain word follows a dot, anything else goes in brackets
// and quotes.
bool IsIdentifier(const std::string& key) {
    if (key.empty()) {
        return false;
    }
    for (char c : key) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) {
            return false;
        }
    }
    return true;
}

// Follows the parser's events to know where a key sits, for the duplicate-key report.
class KeyTracker {
  public:
    // The answer is true throughout because the parser discards a value when its callback returns
    // false, and this class only watches.
    bool OnEvent(Json::parse_event_t event, const Json& parsed) {
        using Event = Json::parse_event_t;
        switch (event) {
            case Event::object_start:
            case Event::array_start:
                // ElementLabel runs before the push, so it still sees the parent as the top frame.
                // The index starts at -1 so that the first element becomes 0.
                frames_.push_back(Frame{event == Event::object_start, ElementLabel(), {}, {}, -1});
                break;
            case Event::object_end:
            case Event::array_end:
                if (!frames_.empty()) {
                    frames_.pop_back();
                }
                break;
            case Event::key:
                if (!frames_.empty() && parsed.is_string()) {
                    Frame& top = frames_.back();
                    const std::string key = parsed.get<std::string>();
                    // The key goes to the parser once per writing, so a key written three times in
                    // one object is reported twice.
                    if (!top.keys.insert(key).second) {
                        duplicates_.push_back({Path(), key});
                    }
                    top.currentKey = key;
                }
                break;
            case Event::value:
                // This event comes for scalars; containers in an array are counted by ElementLabel
                // instead. In [7, {"a": 1}] the 7 moves the index to 0 and the object moves it to
                // 1, which gives the label "[1]".
                if (!frames_.empty() && !frames_.back().isObject) {
                    ++frames_.back().index;
                }
                break;
        }
        return true;
    }

    std::vector<ParsedJson::DuplicateKey> TakeDuplicates() { return std::move(duplicates_); }

  private:
    struct Frame {
        bool isObject;
        std::string label;  // how this frame is reached from its parent: ".key", "[3]" or "" at the top
        std::set<std::string> keys;
        std::string currentKey;
        long index;
    };

    // The label of a container that starts now, as an element of the current frame.
    std::string ElementLabel() {
        if (frames_.empty()) {
            return {};
        }
        Frame& parent = frames_.back();
        if (parent.isObject) {
            return IsIdentifier(parent.currentKey) ? "." + parent.currentKey
                                                   : "[\"" + parent.currentKey + "\"]";
        }
        ++parent.index;
        return "[" + std::to_string(parent.index) + "]";
    }

    std::string Path() const {
        std::string out;
        for (const Frame& f : frames_) {
            out += f.label;
        }
        // The top frame has an empty label, so a path through an object starts with a dot:
        // ".children[5].set" becomes "children[5].set".
        if (!out.empty() && out[0] == '.') {
            out.erase(0, 1);
        }
        return out;
    }

    std::vector<Frame> frames_;
    std::vector<ParsedJson::DuplicateKey> duplicates_;
};

// Written by hand because dump() without indentation puts no space after commas and colons. Keys
// still pass through dump() to get their quotes and escapes.
std::string Compact(const Json& value) {
    if (value.is_object()) {
        if (value.empty()) {
            return "{}";
        }
        std::string out = "{";
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            out += first ? "" : ", ";
            first = false;
            out += Json(it.key()).dump() + ": " + Compact(it.value());
        }
        return out + "}";
    }
    if (value.is_array()) {
        if (value.empty()) {
            return "[]";
        }
        std::string out = "[";
        for (std::size_t i = 0; i < value.size(); ++i) {
            out += (i == 0 ? "" : ", ") + Compact(value[i]);
        }
        return out + "]";
    }
    return value.dump();
}

// `column` is where the value starts on its line; `trailer` the characters that follow it there (a comma).
void Write(const Json& value, int indent, int column, int trailer, int width, std::string& out) {
    const std::string compact = Compact(value);
    // Scalars and empty containers cannot be broken up, so they are written whatever the width.
    // For "position": [4.33, 0, -3.75] at inner indent 8, the value starts at column 20, is 16
    // characters long and has a comma after it: 37 in all, well within 160.
    if (!value.is_structured() || value.empty() ||
        column + static_cast<int>(compact.size()) + trailer <= width) {
        out += compact;
        return;
    }
    const std::string inner(static_cast<std::size_t>(indent + 2), ' ');
    if (value.is_object()) {
        out += "{\n";
        std::size_t i = 0;
        for (auto it = value.begin(); it != value.end(); ++it, ++i) {
            const std::string key = Json(it.key()).dump() + ": ";
            out += inner + key;
            const bool last = i + 1 == value.size();
            // The child starts after its key, so the column counts the indent and the key, while
            // its own closing bracket lines up with the indent alone.
            Write(it.value(), indent + 2, indent + 2 + static_cast<int>(key.size()), last ? 0 : 1, width,
                  out);
            out += last ? "\n" : ",\n";
        }
        out += std::string(static_cast<std::size_t>(indent), ' ') + "}";
        return;
    }
    out += "[\n";
    for (std::size_t i = 0; i < value.size(); ++i) {
        out += inner;
        const bool last = i + 1 == value.size();
        Write(value[i], indent + 2, indent + 2, last ? 0 : 1, width, out);
        out += last ? "\n" : ",\n";
    }
    out += std::string(static_cast<std::size_t>(indent), ' ') + "]";
}

}  // namespace

ParsedJson ParseJsonText(std::string_view text) {
    ParsedJson result;
    KeyTracker tracker;
    try {
        result.document =
            Json::parse(text.begin(), text.end(), [&tracker](int, Json::parse_event_t event, Json& parsed) {
                return tracker.OnEvent(event, parsed);
            });
    } catch (const Json::parse_error& e) {
        result.error = engine::DescribeJsonSyntaxError(text, e);
        result.document = Json();
        // Does not return yet, unlike a syntax error: the limit check may replace this message
        // with a better one, and otherwise the message stands.
        return result;
    } catch (const Json::out_of_range& e) {
        // A number beyond a double; the limit check below says where.
        result.error = e.what();
        result.document = Json();
    }
    // Runs on text that parsed as well, so a well-formed document can still be refused here.
    if (const std::optional<engine::JsonLimitProblem> problem = engine::FindJsonLimitProblem(text)) {
        result.error = problem->Describe();
        result.document = Json();
        return result;
    }
    if (!result.error.empty()) {
        return result;
    }
    result.duplicateKeys = tracker.TakeDuplicates();
    return result;
}

std::string FormatJson(const Json& document, int width) {
    std::string out;
    Write(document, 0, 0, 0, width, out);
    out += "\n";
    return out;
}

Json NumberJson(double value) {
    // Below 1e15 a whole double converts to int64 exactly. Testing isfinite first keeps NaN and
    // infinity away from the cast, which would be undefined for them.
    if (std::isfinite(value) && std::fabs(value) < 1e15 && std::trunc(value) == value) {
        return Json(static_cast<std::int64_t>(value));
    }
    return Json(value);
}

Json FloatJson(float value) {
    if (std::isfinite(value) && std::fabs(value) < 1e9f && std::trunc(value) == value) {
        return Json(static_cast<std::int64_t>(value));
    }
    char text[32];
    // Nine significant digits are enough to bring back any finite float, so the loop ends with a
    // faithful text at the latest there. 0.1f stops at six digits with "0.1"; a third needs eight,
    // "0.33333334".
    for (int precision = 6; precision <= 9; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) {
            break;
        }
    }
    // Read back as a double so that the JSON holds the short decimal and not the float's widened
    // value.
    return Json(std::strtod(text, nullptr));
}

}  // namespace leveltool
