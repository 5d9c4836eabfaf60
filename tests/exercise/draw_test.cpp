// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise.h"

#include <support/clock.h>
#include <support/signs.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

using namespace std::chrono_literals;
using exercise::drawTarget;

// mt19937 is the standard's to the bit, so its first output seeded with
// each millisecond is the same everywhere; each here is below any limit the
// draw would reject, so the target is that output over the targets. A
// distribution object, whose algorithm each library chooses, fails here.
TEST(Draw, SameMillisecondSameTargetOnEveryPlatform)
{
    const struct {
        std::chrono::milliseconds timeOfDay;
        std::uint32_t firstOutput;
    } draws[] {
        { 0ms, 2357136044 },
        { 1ms, 1791095845 },
        { 8h + 15min, 2594988766 },
        { 23h + 59min + 59s + 999ms, 200699004 },
    };
    constexpr auto count = static_cast<std::uint32_t>(exercise::largestTarget) + 1;
    for (const auto& draw : draws)
        EXPECT_EQ(drawTarget(draw.timeOfDay), static_cast<std::int32_t>(draw.firstOutput % count))
            << draw.timeOfDay.count() << " ms";
}

TEST(Draw, EverySignDrawsTheSameTargetAtTheSameMillisecond)
{
    const auto now = 8h + 15min;
    for (const exercise::Sign* sign : exercise::signs) {
        exercise::Exercise ex { [&] { return now; } };
        ex.choose(*sign);
        EXPECT_EQ(ex.state().target, exercise::numberToText(drawTarget(now)))
            << exercise::testing::nameOf(*sign);
    }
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
