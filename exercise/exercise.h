// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Addendi works backwards from a result: it draws a target from 0 to 49 and
// the child types two numbers that give it, two addends or a minuend and a
// subtrahend. The exercise is one state and a few operations on it, one for
// each thing the child can do; each operation leaves the state for its
// caller to show.

#include "number.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>

namespace exercise {

// What the exercise window shows besides its sign buttons.
struct Visibility {
    bool addendsPrompt = false;
    bool subtractionPrompt = false;
    bool signDisplay = false;
    bool targetDisplay = false;
    bool equalsSign = false;
    bool firstOperandBox = false;
    bool secondOperandBox = false;
    bool goButton = false;
    bool aboutButton = false;
    bool thinkingPicture = false;

    friend bool operator==(const Visibility&, const Visibility&) = default;
};

// The content of the result window. Every verdict shows all of it, the
// joining word too.
struct Verdict {
    std::string leftNumber;
    std::string rightNumber;
    std::string word;
    std::string sentence;
    std::string buttonCaption = "CHIUDI";

    friend bool operator==(const Verdict&, const Verdict&) = default;
};

struct State {
    std::string Segno;
    // Exact: the sum or difference of two 32-bit operands.
    std::int64_t Calcolato = 0;
    std::string target = "0";
    std::string firstOperand = "?";
    std::string secondOperand = "?";
    Visibility visible;
    Verdict verdict;
    // Set when an operation wants the keyboard focus in the first operand
    // box; the window takes it with Exercise::takeFocusRequest().
    bool focusFirstOperand = false;
};

// The second operand is not a whole number; message is for the plain box.
struct Rejected {
    Message message;
};
// The first operand is not a whole number.
struct Failed {
    ConversionError error;
};
// Calcolato holds the new value; the result window is to be shown.
struct Accepted {
    std::int64_t value;
};
using SubmitOutcome = std::variant<Rejected, Failed, Accepted>;

// Milliseconds since midnight, UTC.
using TimeOfDay = std::function<std::chrono::milliseconds()>;
std::chrono::milliseconds utcTimeOfDay();

// The target drawn when the generator is seeded with this time of day.
std::int32_t drawTarget(std::chrono::milliseconds timeOfDay);

class Exercise {
public:
    explicit Exercise(TimeOfDay clock = utcTimeOfDay);

    State& state() { return state_; }
    const State& state() const { return state_; }

    // Pulisci: back to waiting for a sign.
    void clear();
    void chooseAddition();
    void chooseSubtraction();
    SubmitOutcome submit();
    // The verdict of the result window; a right answer clears the exercise.
    // Returns whether the answer was right.
    bool judge();

    bool takeFocusRequest();
    void setClock(TimeOfDay clock) { clock_ = std::move(clock); }

private:
    void drawNewTarget();

    TimeOfDay clock_;
    State state_;
};

} // namespace exercise
