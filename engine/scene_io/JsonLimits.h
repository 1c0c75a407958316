#pragma once
// What a JSON text may hold beyond its syntax before this game reads it: no number beyond the range of a
// double (the parser refuses one without saying where), and no nesting deeper than the readers of scenes and
// templates (which walk documents recursively) can follow.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Objects and arrays inside each other: room for the scene loader's own limit of 256 nested objects (two
// levels each) and far below what overflows a walk of the document on a phone's stack.
inline constexpr std::size_t kMaxJsonDepth = 1024;

struct JsonLimitProblem {
    std::size_t line = 0;
    std::size_t column = 0;
    // The JSON path of the value, as the loaders write it ("components[0].reward"; empty for the top level;
    // the middle of a very long one is left out).
    std::string path;
    std::string what;
    // "line L, column C (<path>): <what>"
    std::string Describe() const;
};

// The first place `text` goes beyond those limits; nothing when it stays within them. Works on any text (a
// syntax error is left to the parser).
std::optional<JsonLimitProblem> FindJsonLimitProblem(std::string_view text,
                                                     std::size_t maxDepth = kMaxJsonDepth);

}  // namespace engine
