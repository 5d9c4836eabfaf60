// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>
#include <string_view>

// Names a TEST_P row by its own `name` field, so a failure says what the row checks.
struct RowName {
    template <class Row> std::string operator()(const testing::TestParamInfo<Row>& row) const
    {
        return row.param.name;
    }
};

// A test file keeps its rows in its unnamed namespace, which is this one:
// there gtest finds how to print a row when a check on it fails, by its
// name, as the test's name says it.
namespace {

template <class Row>
requires std::convertible_to<decltype(Row::name), std::string_view>
void PrintTo(const Row& row, std::ostream* os)
{
    *os << std::string_view(row.name);
}

} // namespace
