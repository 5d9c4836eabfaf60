// SPDX-License-Identifier: GPL-3.0-or-later
#include "number.h"

#include <utility>

namespace exercise {

namespace {

// Builds the error for an unreadable text: its three-part message is made once, then shared by
// every copy of the exception.
Message conversionMessage(std::string_view text)
{
    return { "'", std::string(text), "' is not a valid integer value" };
}

} // namespace

ConversionError::ConversionError(std::string_view text)
    : ConversionError(std::make_shared<const Message>(conversionMessage(text)))
{
}

// The base class is initialised first, so text() is read before the pointer is moved away.
ConversionError::ConversionError(std::shared_ptr<const Message> message)
    : std::runtime_error(message->text())
    , message_(std::move(message))
{
}

void reading::fail(std::string_view text)
{
    throw ConversionError(text);
}

std::string numberToText(std::int32_t value)
{
    return std::to_string(value);
}

} // namespace exercise
