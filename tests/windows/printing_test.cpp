// SPDX-License-Identifier: GPL-3.0-or-later
// What a failing check prints of a text and of a table's row: what they
// say, not their bytes.

#include <support/row_name.h>

#include <QString>

#include <gtest/gtest.h>

namespace {

struct Row {
    const char* name;
    int value;
};

TEST(Printing, TextsAndRowsPrintAsWhatTheySay)
{
    EXPECT_EQ(testing::PrintToString(QStringLiteral("Label8")), "\"Label8\"");
    EXPECT_EQ(testing::PrintToString(Row { "first_box", 7 }), "first_box");
}

} // namespace
