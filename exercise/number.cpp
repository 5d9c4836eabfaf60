// SPDX-License-Identifier: GPL-3.0-or-later
#include "number.h"

#include <optional>
#include <utility>

namespace exercise {

namespace {

Message conversionMessage(std::string_view text)
{
    return { "'", std::string(text), "' is not a valid integer value" };
}

// A digit's value, at or above the base when it is none: a subtraction for
// decimal, one look-up for hexadecimal, for the speed of the standard
// library's own reading.
constexpr std::uint8_t notADigit = 0xFF;

struct DigitTable {
    std::uint8_t value[256];

    constexpr DigitTable()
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

constexpr DigitTable digits;

template <unsigned base> unsigned digitValue(char c)
{
    if constexpr (base == 10)
        return static_cast<unsigned>(static_cast<unsigned char>(c)) - '0';
    else
        return digits.value[static_cast<unsigned char>(c)];
}

// Accumulates the digits of `base` from `p` to `end`; at least one is
// needed. The limit is checked before each digit is taken in, so the result
// stays within 32 bits for hexadecimal and within 2147483649 for decimal.
template <unsigned base> bool readDigits(const char* p, const char* end, std::uint32_t& value)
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

std::optional<std::int32_t> parse(std::string_view text)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end && *p == ' ')
        ++p;

    std::uint32_t value = 0;
    bool negative = false;
    if (p != end) {
        const char first = *p;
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
        } else if (first == '0') {
            if (end - p == 1)
                return 0;
            ++p;
        }
    }

    if (!readDigits<10>(p, end, value))
        return std::nullopt;
    if (negative) {
        if (value > 2147483648u)
            return std::nullopt;
        return static_cast<std::int32_t>(0u - value);
    }
    if (value > 2147483647u)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace

ConversionError::ConversionError(std::string_view text)
    : ConversionError(std::make_shared<const Message>(conversionMessage(text)))
{
}

ConversionError::ConversionError(std::shared_ptr<const Message> message)
    : std::runtime_error(message->text())
    , message_(std::move(message))
{
}

std::int32_t readNumber(std::string_view text)
{
    const auto value = parse(text);
    if (!value)
        throw ConversionError(text);
    return *value;
}

bool isWholeNumber(std::string_view text) noexcept
{
    return parse(text).has_value();
}

std::string numberToText(std::int32_t value)
{
    return std::to_string(value);
}

} // namespace exercise
