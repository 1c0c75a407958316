#pragma once
// How preference entries are written into the browser's localStorage, which holds only strings: the key is
// namespaced ("hexhold." + key) so other pages of the same origin keep theirs, and the value carries its
// kind, so a string that looks like a number stays a string:
//   string "abc" -> "s:abc"        int -> "i:" + decimal, e.g. "i:-42"
// Bytes pass unchanged, whatever they are (the JS glue maps each byte to one character 0..255). Decoding is
// strict: an entry without a known prefix, or an int that is not a plain decimal within 32 bits, is damaged.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace platform::web_storage {

inline constexpr std::string_view kKeyPrefix = "hexhold.";

using Entry = std::variant<std::string, std::int32_t>;

std::string StorageKey(std::string_view key);
// True for keys of this game (the ones DeleteAll may remove).
bool IsOwnKey(std::string_view storageKey);

std::string EncodeString(std::string_view value);
std::string EncodeInt(std::int32_t value);
// Nullopt for a damaged entry.
std::optional<Entry> Decode(std::string_view stored);

}  // namespace platform::web_storage
