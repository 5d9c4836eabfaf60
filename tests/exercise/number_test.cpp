// SPDX-License-Identifier: GPL-3.0-or-later
#include "number.h"

#include <support/row_name.h>

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using exercise::ConversionError;
using exercise::isWholeNumber;
using exercise::numberToText;
using exercise::readNumber;

// One accepted text with the value it must give; `name` serves RowName as the name of the test
// case.
struct Reading {
    const char* name;
    std::string text;
    std::int32_t value;
};

class ReadsAs : public testing::TestWithParam<Reading> { };

// Both functions get the same text because they must agree: whatever readNumber can read,
// isWholeNumber has to accept.
TEST_P(ReadsAs, Value)
{
    const auto& row = GetParam();
    EXPECT_EQ(readNumber(row.text), row.value);
    EXPECT_TRUE(isWholeNumber(row.text));
}

// Leading blanks and zeros do not count towards the length, so long texts can still be small
// numbers. Hexadecimal digits fill 32 bits that are then taken as signed: $7FFFFFFF is 2147483647,
// $80000000 is the minimum, and $FFFFFFFF is 4294967295 - 4294967296 = -1. Decimal texts must lie
// within the signed range themselves.
INSTANTIATE_TEST_SUITE_P(Numbers,
    ReadsAs,
    testing::Values(Reading { "plain", "7", 7 },
        Reading { "plus_sign", "+7", 7 },
        Reading { "leading_zeros", "007", 7 },
        Reading { "one_leading_space", " 7", 7 },
        Reading { "many_leading_spaces", "      7", 7 },
        Reading { "zero", "0", 0 },
        Reading { "minus_zero", "-0", 0 },
        Reading { "zero_then_digits", "05", 5 },
        Reading { "spaces_then_zero", "   0", 0 },
        Reading { "many_zeros", "0000000000000000000000042", 42 },
        Reading { "negative", "-42", -42 },
        Reading { "max", "2147483647", 2147483647 },
        Reading { "plus_max", "+2147483647", 2147483647 },
        Reading { "min", "-2147483648", std::numeric_limits<std::int32_t>::min() },
        Reading { "min_with_zeros", "-0002147483648", std::numeric_limits<std::int32_t>::min() },
        Reading { "last_digit_below_limit", "2147483640", 2147483640 },
        Reading { "nine_nines", "999999999", 999999999 },
        Reading { "hex_dollar", "$1F", 31 },
        Reading { "hex_x", "x1F", 31 },
        Reading { "hex_upper_x_mixed_case", "X1f", 31 },
        Reading { "hex_zero_x", "0x1F", 31 },
        Reading { "hex_zero_upper_x", "0X1F", 31 },
        Reading { "hex_after_spaces", "  $A", 10 },
        Reading { "hex_lower_digits", "$abcdef", 0xABCDEF },
        Reading { "hex_all_ones", "$FFFFFFFF", -1 },
        Reading { "hex_sign_bit", "$80000000", std::numeric_limits<std::int32_t>::min() },
        Reading { "hex_max_positive", "$7FFFFFFF", 2147483647 },
        Reading { "hex_leading_zeros_not_counted", "$000000001F", 31 },
        Reading { "hex_long_zeros_then_max", "0x00000000FFFFFFFF", -1 },
        Reading { "hex_zero", "$0", 0 }),
    RowName {});

// The text is a std::string, which carries its length, so a row can hold a NUL without being cut
// short there.
struct Refusal {
    const char* name;
    std::string text;
};

class Refuses : public testing::TestWithParam<Refusal> { };

TEST_P(Refuses, WithTheTextInTheMessage)
{
    const auto& row = GetParam();
    EXPECT_FALSE(isWholeNumber(row.text));
    try {
        // Reaching FAIL means nothing was thrown. An exception of another type is not caught here
        // and fails the test as well.
        readNumber(row.text);
        FAIL() << "read a number from '" << row.text << "'";
    } catch (const ConversionError& error) {
        // Built with std::string, so a NUL in the text stays in the expected message and text()
        // has to return it whole.
        const std::string message = "'" + row.text + "' is not a valid integer value";
        EXPECT_EQ(error.message().text(), message);
        EXPECT_EQ(error.message().typed, row.text);
        // what() is a C string and ends at the first NUL: for "7", NUL, "abc" it gives only '7
        // with its opening quote. Without a NUL, find returns npos and substr keeps the whole
        // message.
        EXPECT_EQ(error.what(), message.substr(0, message.find('\0')));
    }
}

// A sign goes only with decimal digits, blanks only in front, and the x prefix after at most one
// zero. Numbers just past the limits must be refused, not wrapped: 10000000000 cut to 32 bits
// would be 1410065408, which looks valid. The row with a NUL inside passes its length, 5, because
// a plain literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(Texts,
    Refuses,
    testing::Values(Refusal { "empty", "" },
        Refusal { "one_space", " " },
        Refusal { "spaces_only", "     " },
        Refusal { "question_mark", "?" },
        Refusal { "trailing_space", "7 " },
        Refusal { "trailing_letter", "7a" },
        Refusal { "double_minus", "--7" },
        Refusal { "plus_minus", "+-7" },
        Refusal { "space_after_minus", "- 7" },
        Refusal { "sign_alone", "-" },
        Refusal { "plus_alone", "+" },
        Refusal { "leading_tab", "\t7" },
        Refusal { "leading_newline", "\n7" },
        Refusal { "nul_inside", std::string("7\0abc", 5) },
        Refusal { "inner_space", "1 2" },
        Refusal { "decimal_point", "1.5" },
        Refusal { "decimal_comma", "1,5" },
        Refusal { "above_max", "2147483648" },
        Refusal { "below_min", "-2147483649" },
        Refusal { "plus_above_max", "+2147483648" },
        Refusal { "eleven_digits", "10000000000" },
        Refusal { "eleven_digits_small_value", "99999999999" },
        Refusal { "far_too_long", std::string(40, '9') },
        Refusal { "zero_then_letter", "0a" },
        Refusal { "zero_then_space", "0 " },
        Refusal { "zero_then_sign", "0-5" },
        Refusal { "hex_after_minus", "-$1F" },
        Refusal { "hex_zero_x_after_plus", "+0x1F" },
        Refusal { "dollar_alone", "$" },
        Refusal { "x_alone", "x" },
        Refusal { "zero_x_alone", "0x" },
        Refusal { "bad_hex_digit", "$1G" },
        Refusal { "hex_then_space", "$1F " },
        Refusal { "hex_nine_digits", "$100000000" },
        Refusal { "hex_sign_inside", "$-1" },
        Refusal { "double_prefix", "$x1" },
        Refusal { "zero_zero_x", "00x1" },
        Refusal { "non_ascii_digit", "\xd9\xa3" /* ARABIC-INDIC DIGIT THREE */ },
        Refusal { "accented_letter", "\xc3\xa8" },
        Refusal { "nul_before_digit", std::string(1, '\0') + "7" },
        Refusal { "nul_alone", std::string(1, '\0') }),

    RowName {});

TEST(NumberToText, PlainDecimal)
{
    EXPECT_EQ(numberToText(0), "0");
    EXPECT_EQ(numberToText(49), "49");
    EXPECT_EQ(numberToText(-7), "-7");
    // The minimum has no positive counterpart in 32 bits, so a conversion that negates first and
    // then writes the digits would overflow here.
    EXPECT_EQ(numberToText(std::numeric_limits<std::int32_t>::min()), "-2147483648");
    EXPECT_EQ(numberToText(std::numeric_limits<std::int32_t>::max()), "2147483647");
}

TEST(NumberToText, ReadsBack)
{
    // The minimum is written as -2147483647 - 1 because 2147483648 does not fit an int: the
    // literal would have a wider type, and the list needs one type for all its values.
    for (std::int32_t value : { 0, 1, -1, 10, 2147483647, -2147483647 - 1 })
        EXPECT_EQ(readNumber(numberToText(value)), value);
}

} // namespace
