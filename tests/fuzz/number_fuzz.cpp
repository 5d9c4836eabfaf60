// SPDX-License-Identifier: GPL-3.0-or-later
// Reads every input with exercise::readNumber and exercise::isWholeNumber and
// with a second reading written here from the rules alone, in the plainest
// form and sharing nothing with the first; any difference aborts, which
// libFuzzer reports and saves as a crash file.

#include "number.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

bool isDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

// -1 for a character that is not a digit of that base.
int digitOf(char c, bool hexadecimal)
{
    const std::string_view lower = hexadecimal ? "0123456789abcdef" : "0123456789";
    const std::string_view upper = hexadecimal ? "0123456789ABCDEF" : "0123456789";
    for (std::size_t i = 0; i < lower.size(); ++i) {
        if (c == lower[i] || c == upper[i])
            return static_cast<int>(i);
    }
    return -1;
}

// The value the text stands for, or nothing when it is not a whole number.
std::optional<std::int64_t> modelReading(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i == text.size())
        return std::nullopt;

    bool hexadecimal = false;
    bool negative = false;
    const char first = text[i];
    if (first == '-' || first == '+') {
        negative = first == '-';
        ++i;
        if (i == text.size() || !isDecimalDigit(text[i]))
            return std::nullopt;
    } else if (first == '$' || first == 'x' || first == 'X') {
        hexadecimal = true;
        ++i;
    } else if (first == '0') {
        if (i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
            hexadecimal = true;
            i += 2;
        } else if (i + 1 == text.size()) {
            return 0;
        } else {
            ++i;
        }
    }

    if (i == text.size())
        return std::nullopt;
    const std::int64_t limit = hexadecimal ? 268435455 : 214748364;
    const std::int64_t base = hexadecimal ? 16 : 10;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = digitOf(text[i], hexadecimal);
        if (digit < 0 || value > limit)
            return std::nullopt;
        value = value * base + digit;
    }

    if (hexadecimal) {
        // The 32 bits taken as a signed value.
        if (value >= 2147483648)
            value -= 4294967296;
        return value;
    }
    if (negative)
        value = -value;
    if (value < -2147483648LL || value > 2147483647)
        return std::nullopt;
    return value;
}

std::string shown(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 32 && byte < 127 && c != '\\') {
            out += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        }
    }
    return out;
}

[[noreturn]] void differs(
    const std::string& text, const std::string& expected, const std::string& got)
{
    std::fprintf(stderr,
        "number reading differs for \"%s\"\n  expected: %s\n  got:      %s\n",
        shown(text).c_str(),
        shown(expected).c_str(),
        shown(got).c_str());
    std::abort();
}

std::string describe(const std::optional<std::int64_t>& value)
{
    return value ? "value " + std::to_string(*value) : "refused";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The reading under test sees libFuzzer's own buffer, which ends exactly
    // at the input: a copy would put a terminating NUL behind it, and a read
    // one past the end would go unseen.
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string text(input);
    const std::optional<std::int64_t> expected = modelReading(text);

    std::optional<std::int64_t> read;
    try {
        read = exercise::readNumber(input);
    } catch (const exercise::ConversionError& error) {
        const std::string message = "'" + text + "' is not a valid integer value";
        if (error.message().text() != message)
            differs(text, "message " + message, "message " + error.message().text());
        if (error.message().typed != text)
            differs(text, "typed text " + text, "typed text " + error.message().typed);
        // what() is a C string: it ends at the first NUL.
        const std::string untilNul = message.substr(0, message.find('\0'));
        if (error.what() != untilNul)
            differs(text, "what() " + untilNul, "what() " + std::string(error.what()));
    } catch (...) {
        differs(text, describe(expected), "an exception that is no ConversionError");
    }
    if (read != expected)
        differs(text, describe(expected), "readNumber " + describe(read));

    const bool whole = exercise::isWholeNumber(input);
    if (whole != expected.has_value())
        differs(text, describe(expected), whole ? "isWholeNumber true" : "isWholeNumber false");
    return 0;
}
