// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise.h"

#include <support/clock.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>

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

TEST(Draw, EveryTargetFromZeroToTheLargestAndNothingElse)
{
    constexpr auto count = static_cast<std::size_t>(exercise::largestTarget) + 1;
    // A whole day would take a while; about 400 draws a value, a few seconds
    // at several hours, are plenty to see every value and any out of range.
    constexpr std::array hours { 0h, 7h, 13h, 23h };
    constexpr std::chrono::milliseconds perHour { 400 * count / hours.size() };
    std::array<int, count> seen {};
    for (auto hour : hours) {
        for (std::chrono::milliseconds t = hour; t < hour + perHour; ++t) {
            const auto target = drawTarget(t);
            ASSERT_GE(target, 0);
            ASSERT_LE(target, exercise::largestTarget);
            ++seen[static_cast<std::size_t>(target)];
        }
    }
    // Drawn fairly, each value's count is binomial: five standard deviations
    // from its mean is a chance below one in a million for each.
    const double draws = static_cast<double>(hours.size() * perHour.count());
    const double p = 1.0 / count;
    const double mean = draws * p;
    const double bound = 5 * std::sqrt(draws * p * (1 - p));
    for (std::size_t value = 0; value < seen.size(); ++value) {
        EXPECT_GT(seen[value], mean - bound) << "target " << value;
        EXPECT_LT(seen[value], mean + bound) << "target " << value;
    }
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
