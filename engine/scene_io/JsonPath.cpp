/*
 * Turns a chain of path segments into text by recursing up to the top level and appending each
 * segment on the way back, so that parents come out before their children in one shared string.
 */
#include "engine/scene_io/JsonPath.h"

namespace engine {

namespace {
// A digit may not lead: a2 is written bare, 2a is quoted.
bool IsPlainKey(std::string_view key) {
    if (key.empty()) {
        return false;
    }
    for (std::size_t i = 0; i < key.size(); ++i) {
        const char c = key[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !(digit && i > 0)) {
            return false;
        }
    }
    return true;
}
}  // namespace

std::string JsonPath::Render() const {
    std::string out;
    RenderInto(out);
    return out;
}

void JsonPath::RenderInto(std::string& out) const {
    if (parent_ == nullptr) {
        return;
    }
    parent_->RenderInto(out);
    if (index_ != kNoIndex) {
        out += '[';
        out += std::to_string(index_);
        out += ']';
    } else if (IsPlainKey(key_)) {
        // The first key gets no dot: a, then a.b.
        if (!out.empty()) {
            out += '.';
        }
        out += key_;
    } else {
        out += "[\"";
        // Escaped so that a quote inside the key cannot be taken for its end.
        for (char c : key_) {
            if (c == '"' || c == '\\') {
                out += '\\';
            }
            out += c;
        }
        out += "\"]";
    }
}

}  // namespace engine
