// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Addendi works backwards from a result: it draws a target from 0 to
// largestTarget and the child types two numbers that give it, two addends or
// a minuend and a subtrahend. An Exercise is that state and one operation for
// each thing the child does; an operation takes what the child typed as its
// arguments and leaves the state, or returns what there is to show.

#include "number.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace exercise {

// The targets run from 0 to this, each as likely as any other.
inline constexpr std::int32_t largestTarget = 49;

// A sign the child can choose, one row each, and each listed in `signs`
// below: a new sign is a row here and its entry there. Every sign has a
// prompt of its own: choosing the sign shows it in place of any other, and
// a clear hides it unless the sign's row keeps it.
struct Sign {
    // What the sign display shows while this sign is chosen: Segno.
    std::string_view text;
    // A clear leaves the prompt shown, until the next choice of a sign.
    bool promptOutlivesClear = false;
    // What the two operands are called under it, as a screen reader names
    // the boxes.
    std::string_view firstOperandName;
    std::string_view secondOperandName;
    // Exact for any two 32-bit operands.
    std::int64_t (*operation)(std::int64_t first, std::int64_t second) = nullptr;
};

inline constexpr Sign addition {
    .text = "+",
    .firstOperandName = "primo addendo",
    .secondOperandName = "secondo addendo",
    .operation = [](std::int64_t first, std::int64_t second) { return first + second; },
};

inline constexpr Sign subtraction {
    .text = "-",
    // The program's own rule, kept as it always had it.
    .promptOutlivesClear = true,
    .firstOperandName = "minuendo",
    .secondOperandName = "sottraendo",
    .operation = [](std::int64_t first, std::int64_t second) { return first - second; },
};

inline constexpr std::array signs { &addition, &subtraction };

// What the exercise window shows besides its sign buttons.
struct Visibility {
    // The chosen sign's prompt.
    bool prompt = false;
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
    // The sign last chosen, one of the rows above; none at start-up.
    const Sign* sign = nullptr;
    // Exact: the chosen sign's operation on two 32-bit operands.
    std::int64_t Calcolato = 0;
    std::string target = "0";
    // What the two boxes are to show: the texts the last submit or judge
    // was given, or "?" after a clear or a choice.
    std::string firstOperand = "?";
    std::string secondOperand = "?";
    Visibility visible;
    Verdict verdict;
    // Set when an operation wants the keyboard focus in the first operand
    // box; the window takes it with Exercise::takeFocusRequest().
    bool focusFirstOperand = false;

    // The sign display's text.
    std::string_view Segno() const { return sign ? sign->text : std::string_view(); }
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

    const State& state() const { return state_; }

    // Pulisci: back to waiting for a sign.
    void clear();
    // `sign` is one of the rows above, which live as long as the program.
    void choose(const Sign& sign);
    // VAI, with the texts of the first and the second operand box.
    SubmitOutcome submit(std::string first, std::string second);
    // The verdict of the result window on the two texts, against the target;
    // a right answer clears the exercise.
    const Verdict& judge(std::string first, std::string second);

    bool takeFocusRequest();
    void setClock(TimeOfDay clock) { clock_ = std::move(clock); }

private:
    void drawNewTarget();

    TimeOfDay clock_;
    State state_;
};

} // namespace exercise
