/*
 * Formats integers directly and floats in two stages: the value is reduced to its shortest
 * round-trip digits and a decimal exponent, then those digits are laid out in plain or exponent
 * form. NaN, the infinities and zero are answered before the digit search, which needs a finite
 * non-zero value. The sign is written once at the start, so the layout deals with the magnitude
 * alone.
 */
#include "board/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

std::string NumberText::Int(std::int32_t value) {
    return std::to_string(value);
}

namespace {

// The significant digits (no leading or trailing zeros) and the decimal exponent of the first digit of the
// shortest text that reads back as `value` (finite, not zero).
void ShortestDigits(float value, std::string& digits, int& exponent) {
    char buffer[32];
    // Nine significant digits identify any float, so the last pass is accepted without a match;
    // 0.1f already stops at one digit, "1e-01".
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buffer, sizeof(buffer), "%.*e", precision - 1, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value || precision == 9) {
            break;
        }
    }
    // buffer: [-]d[.ddd]e[+-]xx
    const char* p = buffer;
    if (*p == '-') {
        ++p;
    }
    digits.clear();
    for (; *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') {
            digits.push_back(*p);
        }
    }
    exponent = std::atoi(p + 1);
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
}

}  // namespace

std::string NumberText::Float(float value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0.0f ? "Infinity" : "-Infinity";
    }
    std::string out = std::signbit(value) ? "-" : "";
    if (value == 0.0f) {
        return out + "0";
    }
    std::string digits;
    int exponent = 0;
    ShortestDigits(value, digits, exponent);
    if (exponent >= 15 || exponent < -5) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        char tail[16];
        std::snprintf(tail, sizeof(tail), "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return out + tail;
    }
    // 0.05 has the digits "5" and exponent -2, so one zero goes between "0." and the digits.
    if (exponent < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        return out + digits;
    }
    // 12.5 gives "125" and exponent 1, so two digits stand before the point; 150 gives "15" and
    // exponent 2, so one zero is padded.
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole) {
        return out + digits + std::string(whole - digits.size(), '0');
    }
    return out + digits.substr(0, whole) + "." + digits.substr(whole);
}
