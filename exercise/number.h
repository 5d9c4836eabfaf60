// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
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
std::int32_t readNumber(std::string_view text);

// True when readNumber would succeed.
bool isWholeNumber(std::string_view text) noexcept;

// Plain decimal digits, "-" first for negative values.
std::string numberToText(std::int32_t value);

} // namespace exercise
