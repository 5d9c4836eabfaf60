// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise.h"

#include <random>
#include <utility>

namespace exercise {

std::chrono::milliseconds utcTimeOfDay()
{
    using namespace std::chrono;
    const auto now = floor<milliseconds>(system_clock::now());
    return now - floor<days>(now);
}

std::int32_t drawTarget(std::chrono::milliseconds timeOfDay)
{
    std::mt19937 generator(static_cast<std::mt19937::result_type>(timeOfDay.count()));
    // Rejection instead of a distribution object: the standard leaves the
    // distributions' algorithms open, and the same millisecond should give the
    // same target on every platform. Values past the last whole run of
    // targets are drawn again, so each target is equally likely.
    constexpr auto targetCount = static_cast<std::uint32_t>(largestTarget) + 1;
    constexpr std::uint32_t accepted = (0xFFFFFFFFu / targetCount) * targetCount;
    std::uint32_t value = 0;
    do
        value = static_cast<std::uint32_t>(generator());
    while (value >= accepted);
    return static_cast<std::int32_t>(value % targetCount);
}

Exercise::Exercise(TimeOfDay clock)
    : clock_(std::move(clock))
{
}

void Exercise::clear()
{
    auto& v = state_.visible;
    // Segno stays: every choice sets it again.
    v.prompt = v.prompt && state_.sign->promptOutlivesClear;
    v.firstOperandBox = false;
    v.signDisplay = false;
    v.targetDisplay = false;
    state_.target = "0";
    v.equalsSign = false;
    v.secondOperandBox = false;
    state_.secondOperand = "?";
    state_.firstOperand = "?";
    v.goButton = false;
}

void Exercise::choose(const Sign& sign)
{
    auto& v = state_.visible;
    clear();
    state_.sign = &sign;
    v.prompt = true;
    v.thinkingPicture = true;
    v.signDisplay = true;
    drawNewTarget();
    v.equalsSign = true;
    v.firstOperandBox = true;
    v.secondOperandBox = true;
    v.goButton = true;
    v.aboutButton = true;
    state_.focusFirstOperand = true;
}

void Exercise::drawNewTarget()
{
    state_.target = numberToText(drawTarget(clock_()));
    state_.visible.targetDisplay = true;
}

SubmitOutcome Exercise::submit(std::string first, std::string second)
{
    state_.firstOperand = std::move(first);
    state_.secondOperand = std::move(second);
    if (!isWholeNumber(state_.secondOperand))
        // A space, then the sentence with a leading space of its own.
        return Rejected { { " ", state_.secondOperand, "  non è un numero!" } };

    // VAI is hidden until a sign is chosen; without one nothing is read.
    if (!state_.sign)
        return Accepted { state_.Calcolato };
    try {
        // Two 32-bit operands never overflow 64 bits: a sum that wrapped
        // would tell a child that a wrong pair is right.
        const std::int64_t a = readNumber(state_.firstOperand);
        const std::int64_t b = readNumber(state_.secondOperand);
        state_.Calcolato = state_.sign->operation(a, b);
    } catch (const ConversionError& error) {
        return Failed { error };
    }
    return Accepted { state_.Calcolato };
}

const Verdict& Exercise::judge(std::string first, std::string second)
{
    state_.firstOperand = std::move(first);
    state_.secondOperand = std::move(second);
    auto& verdict = state_.verdict;
    verdict.leftNumber = state_.firstOperand;
    verdict.rightNumber = state_.secondOperand;
    if (readNumber(state_.target) == state_.Calcolato) {
        verdict.word = "ESATTO";
        verdict.sentence = "è il risultato giusto !";
        verdict.buttonCaption = "ESCI";
        clear();
    } else {
        verdict.word = "ATTENZIONE";
        verdict.sentence = "non è corretto!";
        verdict.buttonCaption = "RIPROVA";
    }
    return verdict;
}

bool Exercise::takeFocusRequest()
{
    return std::exchange(state_.focusFirstOperand, false);
}

} // namespace exercise
