#include "engine/scene_io/JsonSyntaxError.h"

#include <algorithm>

namespace engine {

std::string DescribeJsonSyntaxError(std::string_view text, const nlohmann::json::parse_error& error) {
    // error.byte counts from 1 and names the last character read.
    const std::size_t at = std::min(error.byte > 0 ? error.byte - 1 : 0, text.size());
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < at; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    // The parser's own text repeats its position; keep only what it expected.
    std::string reason = error.what();
    const std::size_t columnText = reason.find("column ");
    const std::size_t colon =
        columnText == std::string::npos ? std::string::npos : reason.find(": ", columnText);
    if (colon != std::string::npos) {
        reason = reason.substr(colon + 2);
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1) + ": " + reason;
}

}  // namespace engine
