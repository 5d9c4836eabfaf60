// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace exercise {

// A sentence of ours around a text the child typed, kept in its three parts
// so that whoever shows it can keep the typed text apart from ours.
struct Message {
    std::string before;
    std::string typed;
    std::string after;

    std::string text() const { return before + typed + after; }
};

// Raised for every text that is not a whole number. Its message is the text
// the error box shows, before its closing full stop; what() holds the same
// up to a first NUL, which a typed text may hold.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(std::string_view text);

    const Message& message() const noexcept { return *message_; }

private:
    explicit ConversionError(std::shared_ptr<const Message> message);

    // Shared, so that copying the error cannot throw.
    std::shared_ptr<const Message> message_;
};

// Reads a signed 32-bit whole number: leading spaces, an optional sign, decimal
// digits, or hexadecimal digits after "$", "x", "X", "0x" or "0X". Nothing may
// follow the digits. Throws ConversionError on any other text.
inline std::int32_t readNumber(std::string_view text);

// True when readNumber would succeed.
inline bool isWholeNumber(std::string_view text) noexcept;

// Plain decimal digits, "-" first for negative values.
std::string numberToText(std::int32_t value);

// The reading itself stays in this header, as the standard library's own
// from_chars does: the numbers the exercise reads are one or two digits, and
// for them the call would cost more than the reading.
namespace reading {

[[noreturn]] void fail(std::string_view text);

constexpr std::uint8_t notADigit = 0xFF;

struct HexadecimalDigits {
    std::uint8_t value[256];

    constexpr HexadecimalDigits()
        : value {}
    {
        for (auto& v : value)
            v = notADigit;
        for (int c = '0'; c <= '9'; ++c)
            value[c] = static_cast<std::uint8_t>(c - '0');
        for (int c = 'A'; c <= 'F'; ++c)
            value[c] = static_cast<std::uint8_t>(c - 'A' + 10);
        for (int c = 'a'; c <= 'f'; ++c)
            value[c] = static_cast<std::uint8_t>(c - 'a' + 10);
    }
};

inline constexpr HexadecimalDigits hexadecimalDigits;

// A digit's value, at or above the base when it is none.
template <unsigned base> constexpr unsigned digitValue(char c)
{
    if constexpr (base == 10)
        return static_cast<unsigned>(static_cast<unsigned char>(c)) - '0';
    else
        return hexadecimalDigits.value[static_cast<unsigned char>(c)];
}

// Accumulates the digits of `base` from `p` to `end`; at least one is
// needed. The limit is checked before each digit is taken in, so the result
// stays within 32 bits for hexadecimal and within 2147483649 for decimal.
template <unsigned base>
constexpr bool readDigits(const char* p, const char* end, std::uint32_t& value)
{
    constexpr std::uint32_t limit = base == 10 ? 214748364u : 0x0FFFFFFFu;
    if (p == end)
        return false;
    value = 0;
    do {
        const unsigned digit = digitValue<base>(*p);
        if (digit >= base || value > limit)
            return false;
        value = value * base + digit;
    } while (++p != end);
    return true;
}

constexpr std::optional<std::int32_t> decimal(std::uint32_t value, bool negative)
{
    if (negative) {
        if (value > 2147483648u)
            return std::nullopt;
        return static_cast<std::int32_t>(0u - value);
    }
    if (value > 2147483647u)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

constexpr std::optional<std::int32_t> parse(std::string_view text)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    std::uint32_t value = 0;
    // Plain digits first: nearly every text the child types.
    if (p != end && digitValue<10>(*p) - 1 < 9) {
        if (!readDigits<10>(p, end, value))
            return std::nullopt;
        return decimal(value, false);
    }

    while (p != end && *p == ' ')
        ++p;
    if (p == end)
        return std::nullopt;
    const char first = *p;
    bool negative = false;
    if (first == '-' || first == '+') {
        negative = first == '-';
        ++p;
        // "+$1F" and "- 7" fail: the sign takes decimal digits only,
        // with nothing in between.
        if (p == end || digitValue<10>(*p) >= 10)
            return std::nullopt;
    } else if (first == '$' || first == 'x' || first == 'X'
        || (first == '0' && end - p > 1 && (p[1] == 'x' || p[1] == 'X'))) {
        p += first == '0' ? 2 : 1;
        if (!readDigits<16>(p, end, value))
            return std::nullopt;
        return static_cast<std::int32_t>(value);
    }
    if (!readDigits<10>(p, end, value))
        return std::nullopt;
    return decimal(value, negative);
}

} // namespace reading

inline std::int32_t readNumber(std::string_view text)
{
    const auto value = reading::parse(text);
    if (!value)
        reading::fail(text);
    return *value;
}

inline bool isWholeNumber(std::string_view text) noexcept
{
    return reading::parse(text).has_value();
}

} // namespace exercise
