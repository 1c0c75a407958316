/*
 * Converts bytes to Base64 text and back, three bytes to four characters at a time. Both
 * directions rest on one alphabet: the encoder indexes it by 6-bit value, and the decoder uses a
 * reverse table computed from it at compile time. The decoder checks each group before appending
 * its bytes and gives up at the first bad one.
 */
#include "engine/store/Base64.h"

#include <array>
#include <cstdint>

namespace engine {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Both markers lie above 63, the largest 6-bit value, so a single ">= 64" test catches either.
constexpr std::uint8_t kInvalid = 0xFF;
constexpr std::uint8_t kPad = 0xFE;

constexpr std::array<std::uint8_t, 256> MakeDecodeTable() {
    std::array<std::uint8_t, 256> table{};
    for (auto& entry : table) {
        entry = kInvalid;
    }
    for (std::uint8_t i = 0; i < 64; ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = i;
    }
    table[static_cast<unsigned char>('=')] = kPad;
    return table;
}

constexpr std::array<std::uint8_t, 256> kDecode = MakeDecodeTable();

std::uint8_t Sextet(char c) {
    // Plain char may be signed; without the cast, a byte from 0x80 up could become a negative
    // index.
    return kDecode[static_cast<unsigned char>(c)];
}

}  // namespace

std::string Base64Encode(std::string_view bytes) {
    std::string text;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // "Man" packs to 0x4D616E, which splits into 19, 22, 5 and 46: "TWFu".
        const std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
                                    static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1]))
                                        << 8 |
                                    static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 2]));
        text += kAlphabet[group >> 18];
        text += kAlphabet[(group >> 12) & 0x3F];
        text += kAlphabet[(group >> 6) & 0x3F];
        text += kAlphabet[group & 0x3F];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One or two bytes remain, and the missing ones count as zero bits: "M" gives 19 and 16,
        // then padding, so "TQ==".
        std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (rest == 2) {
            group |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        }
        text += kAlphabet[group >> 18];
        text += kAlphabet[(group >> 12) & 0x3F];
        text += rest == 2 ? kAlphabet[(group >> 6) & 0x3F] : '=';
        text += '=';
    }
    return text;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    // Makes the four reads per group below safe. Empty text passes and decodes to an empty string.
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const std::uint8_t a = Sextet(text[i]);
        const std::uint8_t b = Sextet(text[i + 1]);
        const std::uint8_t c = Sextet(text[i + 2]);
        const std::uint8_t d = Sextet(text[i + 3]);
        // The first two characters of a group always carry data.
        if (a >= 64 || b >= 64) {
            return std::nullopt;
        }
        // Padding is allowed only as "xx==" or "xxx=" in the last group.
        const int padding = d == kPad ? (c == kPad ? 2 : 1) : 0;
        // In "TQ=A" the last character is data, so padding is 0 and the '=' before it is refused.
        if ((c == kInvalid || d == kInvalid) || (padding == 0 && c == kPad) || (padding > 0 && !last)) {
            return std::nullopt;
        }
        const std::uint32_t group = static_cast<std::uint32_t>(a) << 18 |
                                    static_cast<std::uint32_t>(b) << 12 |
                                    static_cast<std::uint32_t>(padding < 2 ? c : 0) << 6 |
                                    static_cast<std::uint32_t>(padding < 1 ? d : 0);
        // A canonical encoding leaves the bits past the last byte at zero.
        if ((padding == 2 && (group & 0xFFFF) != 0) || (padding == 1 && (group & 0xFF) != 0)) {
            // "TR==" ends here: its group is 0x4D1000, and the low 16 bits are not zero.
            return std::nullopt;
        }
        bytes += static_cast<char>(group >> 16);
        // Each padding character drops one byte, so "TQ==" yields only "M".
        if (padding < 2) {
            bytes += static_cast<char>((group >> 8) & 0xFF);
        }
        if (padding < 1) {
            bytes += static_cast<char>(group & 0xFF);
        }
    }
    return bytes;
}

}  // namespace engine
