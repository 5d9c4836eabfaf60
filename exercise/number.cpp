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

std::optional<unsigned> digitValue(char c, unsigned base)
{
    unsigned value = 0;
    if (c >= '0' && c <= '9')
        value = static_cast<unsigned>(c - '0');
    else if (base == 16 && c >= 'A' && c <= 'F')
        value = static_cast<unsigned>(c - 'A' + 10);
    else if (base == 16 && c >= 'a' && c <= 'f')
        value = static_cast<unsigned>(c - 'a' + 10);
    else
        return std::nullopt;
    return value;
}

// Accumulates the digits of `base` running to the end of `digits`; at least
// one is needed. The limit is checked before each digit is taken in, so the
// result stays within 32 bits for hexadecimal and within 2147483649 for
// decimal.
std::optional<std::uint32_t> readDigits(std::string_view digits, unsigned base)
{
    const std::uint32_t limit = base == 10 ? 214748364u : 0x0FFFFFFFu;
    if (digits.empty())
        return std::nullopt;
    std::uint32_t value = 0;
    for (char c : digits) {
        const auto digit = digitValue(c, base);
        if (!digit || value > limit)
            return std::nullopt;
        value = value * base + *digit;
    }
    return value;
}

std::optional<std::int32_t> parse(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    const std::string_view rest = text.substr(pos);

    bool negative = false;
    std::string_view decimal = rest;
    if (!rest.empty()) {
        const char first = rest[0];
        const bool followedByHexMark = rest.size() > 1 && (rest[1] == 'x' || rest[1] == 'X');
        if (first == '-' || first == '+') {
            negative = first == '-';
            decimal = rest.substr(1);
            // "+$1F" and "- 7" fail: the sign takes decimal digits only,
            // with nothing in between.
            if (decimal.empty() || !digitValue(decimal[0], 10))
                return std::nullopt;
        } else if (first == '$' || first == 'x' || first == 'X') {
            const auto value = readDigits(rest.substr(1), 16);
            if (!value)
                return std::nullopt;
            return static_cast<std::int32_t>(*value);
        } else if (first == '0' && followedByHexMark) {
            const auto value = readDigits(rest.substr(2), 16);
            if (!value)
                return std::nullopt;
            return static_cast<std::int32_t>(*value);
        } else if (first == '0' && rest.size() == 1) {
            return 0;
        } else if (first == '0') {
            decimal = rest.substr(1);
        }
    }

    const auto magnitude = readDigits(decimal, 10);
    if (!magnitude)
        return std::nullopt;
    if (negative) {
        if (*magnitude > 2147483648u)
            return std::nullopt;
        return static_cast<std::int32_t>(0u - *magnitude);
    }
    if (*magnitude > 2147483647u)
        return std::nullopt;
    return static_cast<std::int32_t>(*magnitude);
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
