#include "platform/web/WebStorageCodec.h"

#include <charconv>

namespace platform::web_storage {

namespace {
constexpr std::string_view kStringTag = "s:";
constexpr std::string_view kIntTag = "i:";
}  // namespace

std::string StorageKey(std::string_view key) {
    std::string out(kKeyPrefix);
    out.append(key);
    return out;
}

bool IsOwnKey(std::string_view storageKey) {
    return storageKey.substr(0, kKeyPrefix.size()) == kKeyPrefix;
}

std::string EncodeString(std::string_view value) {
    std::string out(kStringTag);
    out.append(value);
    return out;
}

std::string EncodeInt(std::int32_t value) {
    return std::string(kIntTag) + std::to_string(value);
}

std::optional<Entry> Decode(std::string_view stored) {
    const std::string_view tag = stored.substr(0, 2);
    const std::string_view body = stored.substr(tag.size());
    if (tag == kStringTag) {
        return Entry(std::string(body));
    }
    if (tag != kIntTag || body.empty()) {
        return std::nullopt;
    }
    // from_chars takes a leading '-' and no '+', spaces or hex: only what EncodeInt writes (and the leading
    // zeros a hand edit may add) decodes; anything past the digits or outside 32 bits is damage.
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value);
    if (error != std::errc() || end != body.data() + body.size()) {
        return std::nullopt;
    }
    return Entry(value);
}

}  // namespace platform::web_storage
