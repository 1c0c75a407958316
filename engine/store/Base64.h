#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Standard Base64 (RFC 4648 alphabet, '=' padding, no line breaks).
std::string Base64Encode(std::string_view bytes);

// Strict inverse of Base64Encode: accepts exactly the texts it produces. Anything else (a length
// that is not a multiple of 4, a character outside the alphabet, whitespace, padding anywhere but
// the end, non-zero unused bits in the last group) gives nullopt, never a partial result.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace engine
