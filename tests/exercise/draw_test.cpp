// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise.h"

#include <support/clock.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>

namespace {

using namespace std::chrono_literals;
using exercise::drawTarget;

TEST(Draw, SameMillisecondSameTarget)
{
    for (auto t : { 0ms, 1ms, 43'200'000ms, 86'399'999ms })
        EXPECT_EQ(drawTarget(t), drawTarget(t));

    auto now = 8h + 15min;
    exercise::Exercise first { [&] { return now; } };
    exercise::Exercise second { [&] { return now; } };
    first.choose(exercise::addition);
    second.choose(exercise::subtraction);
    EXPECT_EQ(first.state().target, second.state().target);
}

TEST(Draw, EveryTargetFromZeroToFortyNineAndNothingElse)
{
    std::array<int, 50> seen {};
    // A whole day would take a while; a few seconds at several hours is
    // plenty to see every value and any value out of range.
    for (auto hour : { 0h, 7h, 13h, 23h }) {
        for (std::chrono::milliseconds t = hour; t < hour + 5s; ++t) {
            const auto target = drawTarget(t);
            ASSERT_GE(target, 0);
            ASSERT_LE(target, 49);
            ++seen[static_cast<std::size_t>(target)];
        }
    }
    // 20000 draws: about 400 each, never fewer than 300 for a fair draw.
    for (std::size_t value = 0; value < seen.size(); ++value)
        EXPECT_GT(seen[value], 300) << "target " << value;
}

TEST(Draw, TheClockIsAskedAtEveryChoice)
{
    int asked = 0;
    exercise::Exercise ex { [&] {
        ++asked;
        return exercise::testing::timeDrawing(asked == 1 ? 11 : 37);
    } };
    ex.choose(exercise::addition);
    EXPECT_EQ(ex.state().target, "11");
    ex.choose(exercise::subtraction);
    EXPECT_EQ(ex.state().target, "37");
    EXPECT_EQ(asked, 2);
}

TEST(Draw, RealClockIsTimeOfDay)
{
    const auto t = exercise::utcTimeOfDay();
    EXPECT_GE(t, 0ms);
    EXPECT_LT(t, 24h);
}

} // namespace
