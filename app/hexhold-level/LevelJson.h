#pragma once
// Level files as the authoring tool reads and writes them. Key order is kept (ordered JSON), so rewriting a
// file changes only what the command meant to change, and the writer lays small objects and arrays out on one
// line ("position": [4.33, 0, -3.75]) the way hand-written levels look.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace leveltool {

using Json = nlohmann::ordered_json;

struct ParsedJson {
    Json document;
    // Empty when the text parsed. Otherwise "line L, column C: <reason>" of the first syntax error.
    std::string error;
    // Keys written twice in one object (JSON keeps only the last one, which silently drops the first): the
    // object's path ("children[4].set.HexComponent", empty for the top level) and the key.
    struct DuplicateKey {
        std::string path;
        std::string key;
    };
    std::vector<DuplicateKey> duplicateKeys;
};

ParsedJson ParseJsonText(std::string_view text);

// The whole document, ending in a newline; a value whose one-line form fits in `width` columns (counting its
// indentation) stays on one line.
std::string FormatJson(const Json& document, int width = 160);

// The shortest decimal that reads back as the same float (0.1 rather than 0.10000000149011612); whole numbers
// become integers.
Json FloatJson(float value);
// A whole number as an integer, any other value as it is ([4.33, 0, -3.75] rather than [4.33, 0.0, -3.75]).
Json NumberJson(double value);

}  // namespace leveltool
