// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exercise.h"

#include <chrono>
#include <cstdint>
#include <stdexcept>

namespace exercise::testing {

// The first millisecond of the day at which the generator draws `target`.
inline std::chrono::milliseconds timeDrawing(std::int32_t target)
{
    for (std::chrono::milliseconds t { 0 }; t < std::chrono::hours(24); ++t)
        if (drawTarget(t) == target)
            return t;
    throw std::logic_error("no time of day draws this target");
}

// A clock stopped at that millisecond: every choice of a sign draws `target`.
inline TimeOfDay clockDrawing(std::int32_t target)
{
    return [t = timeDrawing(target)] { return t; };
}

} // namespace exercise::testing
