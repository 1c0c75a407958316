/*
 * Walks raw JSON text once, without building a document, and stops at the first number or nesting
 * that goes past the limits. A stack of frames, one for each open object or array, follows the
 * structure just closely enough to turn the stopping point into a path. Malformed text does not
 * stop the walk; it only makes that path approximate.
 */
#include "engine/scene_io/JsonLimits.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace engine {

namespace {

// Looser than JSON's own grammar: a run such as 1-2 is taken whole, and strtod then converts the
// part it understands.
bool IsNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

bool IsIdentifier(std::string_view key) {
    if (key.empty()) {
        return false;
    }
    for (char c : key) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) {
            return false;
        }
    }
    return true;
}

// Where the scan stands, as much of the structure as a location needs.
struct Frame {
    bool isObject = false;
    // True from '{' or ',' until the next string, which is then taken as the key; a later string
    // in the same member is a value.
    bool expectKey = false;
    // A view into the scanned text with its escapes left as written, so it must not outlive that
    // text.
    std::string_view key;
    std::size_t index = 0;
};

// "components[0].reward", as the loaders write paths ("top level" for the document itself).
std::string PathOf(const std::vector<Frame>& frames) {
    std::string out;
    for (const Frame& f : frames) {
        if (!f.isObject) {
            out += "[" + std::to_string(f.index) + "]";
        } else if (IsIdentifier(f.key)) {
            out += (out.empty() ? "" : ".") + std::string(f.key);
        } else {
            out += "[\"" + std::string(f.key) + "\"]";
        }
    }
    // A path through hundreds of levels says no more than its two ends.
    constexpr std::size_t kShown = 60;
    // A path of 120 bytes stays whole; one of 500 becomes its first 60, three dots and its last
    // 60.
    return out.size() <= 2 * kShown ? out : out.substr(0, kShown) + "..." + out.substr(out.size() - kShown);
}

}  // namespace

std::string JsonLimitProblem::Describe() const {
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + " (" +
           (path.empty() ? std::string("top level") : path) + "): " + what;
}

std::optional<JsonLimitProblem> FindJsonLimitProblem(std::string_view text, std::size_t maxDepth) {
    std::vector<Frame> frames;
    std::size_t line = 1;
    std::size_t lineStart = 0;
    // Reads the line and the frames as they stand at the call. Columns count bytes from 1: a line
    // starting at offset 10 and a value at 14 give column 5.
    auto at = [&](std::size_t i, std::string what) {
        return JsonLimitProblem{line, i - lineStart + 1, PathOf(frames), std::move(what)};
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            lineStart = i + 1;
        } else if (c == '"') {
            // Strings hold no structure; a newline inside one is a syntax error the parser reports.
            const std::size_t start = i + 1;
            // Leaves i on the closing quote, which the outer loop then steps over. Skipping the
            // character after a backslash keeps an escaped quote from ending the string. In
            // unterminated text i can end up one past the size, hence the clamp below.
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\') {
                    ++i;
                }
            }
            if (!frames.empty() && frames.back().isObject && frames.back().expectKey) {
                frames.back().key = text.substr(start, std::min(i, text.size()) - start);
                frames.back().expectKey = false;
            }
        } else if (c == '{' || c == '[') {
            // Checked before the push: with a limit of 2, the third bracket opened inside the
            // others is the one reported.
            if (frames.size() >= maxDepth) {
                return at(
                    i, "objects and arrays are nested deeper than " + std::to_string(maxDepth) + " levels");
            }
            Frame frame;
            frame.isObject = c == '{';
            frame.expectKey = frame.isObject;
            frames.push_back(frame);
        } else if (c == '}' || c == ']') {
            if (!frames.empty()) {
                frames.pop_back();
            }
        } else if (c == ',') {
            if (!frames.empty()) {
                Frame& top = frames.back();
                top.expectKey = top.isObject;
                // In [5, 1e999] the comma moves the index to 1, so the number is reported at [1].
                top.index += top.isObject ? 0 : 1;
            }
        } else if ((c >= '0' && c <= '9') || c == '-') {
            std::size_t end = i;
            while (end < text.size() && IsNumberChar(text[end])) {
                ++end;
            }
            // strtod needs a terminated string, which a view into the text does not give. 1e999
            // converts to infinity and is refused; a number too small for a double is not infinite
            // and passes.
            const std::string number(text.substr(i, end - i));
            if (std::isinf(std::strtod(number.c_str(), nullptr))) {
                return at(i, "the number " + number + " is too large");
            }
            // The loop's own increment then lands on the first character after the number.
            i = end - 1;
        }
    }
    return std::nullopt;
}

}  // namespace engine
