// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The tests over every sign take the signs from the rules' own list,
// exercise::signs, so a new sign is tested with no table of ours to extend.

#include "exercise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace exercise::testing {

// A sign as a test's name spells it, by its first operand: "primo_addendo".
inline std::string nameOf(const Sign& sign)
{
    std::string name(sign.firstOperandName);
    for (char& c : name) {
        const bool plain
            = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!plain)
            c = '_';
    }
    return name;
}

// Names a TEST_P over exercise::signs by its sign.
struct SignName {
    std::string operator()(const ::testing::TestParamInfo<const Sign*>& info) const
    {
        return nameOf(*info.param);
    }
};

// Two operands the sign takes to `value`: the first such pair from 1 up,
// or else from 0 up.
inline std::pair<std::int32_t, std::int32_t> operandsGiving(const Sign& sign, std::int64_t value)
{
    const std::int32_t last = 2 * (largestTarget + 1);
    for (const std::int32_t first : { 1, 0 })
        for (std::int32_t a = first; a <= last; ++a)
            for (std::int32_t b = first; b <= last; ++b)
                if (sign.operation(a, b) == value)
                    return { a, b };
    throw std::logic_error("no two small operands give this value");
}

// The widest number a child types under `sign`: the largest operand that,
// with the other a target too, gives a target, each time the smallest
// that does (so a product with 0 asks for no number past 0).
inline std::int64_t largestOperand(const Sign& sign)
{
    const std::int64_t last = (largestTarget + 1) * std::int64_t(largestTarget + 1);
    std::int64_t largest = 0;
    for (const bool first : { true, false })
        for (std::int64_t other = 0; other <= largestTarget; ++other) {
            std::vector<bool> reached(largestTarget + 1);
            for (std::int64_t typed = 0; typed <= last; ++typed) {
                const std::int64_t value
                    = first ? sign.operation(typed, other) : sign.operation(other, typed);
                if (value >= 0 && value <= largestTarget && !reached[std::size_t(value)]) {
                    reached[std::size_t(value)] = true;
                    largest = std::max(largest, typed);
                }
            }
        }
    return largest;
}

} // namespace exercise::testing

namespace exercise {

// How a failure prints a test's sign.
inline void PrintTo(const Sign* sign, std::ostream* os)
{
    *os << testing::nameOf(*sign);
}

} // namespace exercise
