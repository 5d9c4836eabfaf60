// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise.h"

#include <support/clock.h>
#include <support/row_name.h>

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <variant>

namespace {

using namespace std::chrono_literals;
using exercise::Accepted;
using exercise::Exercise;
using exercise::Failed;
using exercise::Rejected;
using exercise::Visibility;
using exercise::testing::timeDrawing;

// The exercise window's content while an exercise is open, apart from the
// two prompts.
Visibility openExercise(bool addition)
{
    Visibility v;
    v.addendsPrompt = addition;
    v.subtractionPrompt = !addition;
    v.signDisplay = v.targetDisplay = v.equalsSign = true;
    v.firstOperandBox = v.secondOperandBox = v.goButton = true;
    v.aboutButton = v.thinkingPicture = true;
    return v;
}

class ExerciseTest : public testing::Test {
protected:
    std::chrono::milliseconds now = 12h + 34min + 56s + 789ms;
    Exercise exercise { [this] { return now; } };
    exercise::State& state = exercise.state();

    void type(std::string first, std::string second)
    {
        state.firstOperand = std::move(first);
        state.secondOperand = std::move(second);
    }

    void chooseWithTarget(char sign, std::int32_t target)
    {
        now = timeDrawing(target);
        sign == '+' ? exercise.chooseAddition() : exercise.chooseSubtraction();
        ASSERT_EQ(state.target, std::to_string(target));
    }
};

TEST_F(ExerciseTest, StartsWaitingForASign)
{
    EXPECT_EQ(state.Segno, "");
    EXPECT_EQ(state.Calcolato, 0);
    EXPECT_EQ(state.target, "0");
    EXPECT_EQ(state.firstOperand, "?");
    EXPECT_EQ(state.secondOperand, "?");
    EXPECT_EQ(state.visible, Visibility {});
    EXPECT_EQ(state.verdict, exercise::Verdict {});
    EXPECT_EQ(state.verdict.buttonCaption, "CHIUDI");
    EXPECT_FALSE(state.verdict.joiningWordShown);
    EXPECT_FALSE(exercise.takeFocusRequest());
}

TEST_F(ExerciseTest, AdditionOpensAnExercise)
{
    type("12", "3");
    exercise.chooseAddition();
    EXPECT_EQ(state.Segno, "+");
    EXPECT_EQ(state.visible, openExercise(true));
    EXPECT_EQ(state.target, exercise::numberToText(exercise::drawTarget(now)));
    EXPECT_EQ(state.firstOperand, "?");
    EXPECT_EQ(state.secondOperand, "?");
    EXPECT_TRUE(exercise.takeFocusRequest());
    EXPECT_FALSE(exercise.takeFocusRequest()) << "the request is taken once";
}

TEST_F(ExerciseTest, SubtractionOpensAnExercise)
{
    exercise.chooseSubtraction();
    EXPECT_EQ(state.Segno, "-");
    EXPECT_EQ(state.visible, openExercise(false));
    EXPECT_EQ(state.target, exercise::numberToText(exercise::drawTarget(now)));
    EXPECT_TRUE(exercise.takeFocusRequest());
}

TEST_F(ExerciseTest, SwitchingSignsSwapsThePrompts)
{
    exercise.chooseAddition();
    exercise.chooseSubtraction();
    EXPECT_EQ(state.visible, openExercise(false));
    exercise.chooseAddition();
    EXPECT_EQ(state.visible, openExercise(true));
}

TEST_F(ExerciseTest, ChoosingAgainDrawsAnewAndResetsTheBoxes)
{
    chooseWithTarget('+', 23);
    type("20", "3");
    chooseWithTarget('+', 41);
    EXPECT_EQ(state.firstOperand, "?");
    EXPECT_EQ(state.secondOperand, "?");
    EXPECT_EQ(state.visible, openExercise(true));
}

TEST_F(ExerciseTest, ClearBeforeAnySignChangesNothing)
{
    exercise.clear();
    EXPECT_EQ(state.visible, Visibility {});
    EXPECT_EQ(state.target, "0");
    EXPECT_EQ(state.firstOperand, "?");
    EXPECT_EQ(state.secondOperand, "?");
}

TEST_F(ExerciseTest, ClearAfterSubtractionKeepsItsPromptAndPicture)
{
    chooseWithTarget('-', 9);
    type("10", "1");
    exercise.clear();
    Visibility expected;
    expected.subtractionPrompt = expected.thinkingPicture = expected.aboutButton = true;
    EXPECT_EQ(state.visible, expected);
    EXPECT_EQ(state.Segno, "-");
    EXPECT_EQ(state.target, "0");
    EXPECT_EQ(state.firstOperand, "?");
    EXPECT_EQ(state.secondOperand, "?");
}

TEST_F(ExerciseTest, ClearAfterAdditionHidesItsPrompt)
{
    exercise.chooseAddition();
    exercise.clear();
    Visibility expected;
    expected.thinkingPicture = expected.aboutButton = true;
    EXPECT_EQ(state.visible, expected);
    EXPECT_EQ(state.Segno, "+");
}

TEST_F(ExerciseTest, ClearKeepsCalcolato)
{
    exercise.chooseAddition();
    type("2", "5");
    exercise.submit();
    exercise.clear();
    EXPECT_EQ(state.Calcolato, 7);
}

struct Submission {
    const char* name;
    char sign;
    std::string first;
    std::string second;
    exercise::SubmitOutcome outcome;

    friend std::ostream& operator<<(std::ostream& os, const Submission& row)
    {
        return os << row.name;
    }
};

std::string describe(const exercise::SubmitOutcome& outcome)
{
    if (const auto* r = std::get_if<Rejected>(&outcome))
        return "rejected: [" + r->message.text() + "]";
    if (const auto* f = std::get_if<Failed>(&outcome))
        return "failed: [" + f->error.message().text() + "]";
    return "accepted: " + std::to_string(std::get<Accepted>(outcome).value);
}

Failed failure(const std::string& text)
{
    return Failed { exercise::ConversionError(text) };
}

Rejected rejection(const std::string& shown)
{
    return Rejected { { "", shown, "" } };
}

class Submit : public ExerciseTest, public testing::WithParamInterface<Submission> { };

TEST_P(Submit, Outcome)
{
    const auto& row = GetParam();
    row.sign == '+' ? exercise.chooseAddition() : exercise.chooseSubtraction();
    state.Calcolato = 99;
    type(row.first, row.second);
    const auto before = state.visible;

    const auto outcome = exercise.submit();

    EXPECT_EQ(describe(outcome), describe(row.outcome));
    if (const auto* rejected = std::get_if<Rejected>(&outcome)) {
        EXPECT_EQ(rejected->message.typed, row.second) << "the typed text, kept apart";
    }
    const auto* accepted = std::get_if<Accepted>(&row.outcome);
    EXPECT_EQ(state.Calcolato, accepted ? accepted->value : 99);
    EXPECT_EQ(state.visible, before);
    EXPECT_EQ(state.firstOperand, row.first);
    EXPECT_EQ(state.secondOperand, row.second);
}

INSTANTIATE_TEST_SUITE_P(Operands,
    Submit,
    testing::Values(Submission { "sum", '+', "20", "3", Accepted { 23 } },
        Submission { "difference", '-', "10", "3", Accepted { 7 } },
        Submission { "negative_difference", '-', "3", "10", Accepted { -7 } },
        Submission { "hex_and_x_operands", '+', "$A", "x1E", Accepted { 40 } },
        Submission { "spaces_before_both", '+', "  1", " 2", Accepted { 3 } },
        Submission { "sum_past_max_is_exact", '+', "2147483647", "1", Accepted { 2147483648 } },
        Submission {
            "min_plus_min_is_exact", '+', "-2147483648", "-2147483648", Accepted { -4294967296 } },
        Submission {
            "difference_past_min_is_exact", '-', "-2147483648", "1", Accepted { -2147483649 } },
        Submission { "minus_min_is_exact", '-', "0", "-2147483648", Accepted { 2147483648 } },
        Submission {
            "widest_difference", '-', "2147483647", "-2147483648", Accepted { 4294967295 } },
        Submission { "hex_all_ones_is_minus_one", '+', "$FFFFFFFF", "1", Accepted { 0 } },
        Submission {
            "second_still_question_mark", '+', "5", "?", rejection(" ?  non è un numero!") },
        Submission { "second_letters", '-', "5", "abc", rejection(" abc  non è un numero!") },
        Submission { "second_empty", '+', "5", "", rejection("   non è un numero!") },
        Submission { "second_trailing_space", '+', "5", "7 ", rejection(" 7   non è un numero!") },
        Submission {
            "both_bad_only_second_reported", '+', "?", "x", rejection(" x  non è un numero!") },
        Submission { "first_still_question_mark", '+', "?", "3", failure("?") },
        Submission { "first_bad_in_subtraction", '-', "1O", "3", failure("1O") },
        Submission { "first_too_large", '+', "2147483648", "0", failure("2147483648") }),
    RowName {});

class Judge : public ExerciseTest {
protected:
    void submitAccepted(std::string first, std::string second)
    {
        type(std::move(first), std::move(second));
        ASSERT_TRUE(std::holds_alternative<Accepted>(exercise.submit()));
    }
};

TEST_F(Judge, RightAnswerClearsTheExercise)
{
    chooseWithTarget('+', 23);
    submitAccepted("20", "3");

    EXPECT_TRUE(exercise.judge());
    const auto& v = state.verdict;
    EXPECT_EQ(v.leftNumber, "20");
    EXPECT_EQ(v.rightNumber, "3");
    EXPECT_EQ(v.word, "ESATTO");
    EXPECT_EQ(v.sentence, "è il risultato giusto !");
    EXPECT_EQ(v.buttonCaption, "ESCI");
    EXPECT_TRUE(v.joiningWordShown && v.wordShown && v.sentenceShown && v.rightNumberShown);

    Visibility waiting;
    waiting.thinkingPicture = waiting.aboutButton = true;
    EXPECT_EQ(state.visible, waiting);
    EXPECT_EQ(state.firstOperand, "?");
    EXPECT_EQ(state.secondOperand, "?");
    EXPECT_EQ(state.target, "0");
    EXPECT_EQ(state.Calcolato, 23);
}

TEST_F(Judge, WrongAnswerLeavesTheExerciseOpen)
{
    chooseWithTarget('-', 7);
    submitAccepted("3", "10");

    EXPECT_FALSE(exercise.judge());
    const auto& v = state.verdict;
    EXPECT_EQ(v.leftNumber, "3");
    EXPECT_EQ(v.rightNumber, "10");
    EXPECT_EQ(v.word, "ATTENZIONE");
    EXPECT_EQ(v.sentence, "non è corretto!");
    EXPECT_EQ(v.buttonCaption, "RIPROVA");
    EXPECT_TRUE(v.joiningWordShown);
    EXPECT_EQ(state.visible, openExercise(false));
    EXPECT_EQ(state.firstOperand, "3");
    EXPECT_EQ(state.target, "7");

    submitAccepted("10", "3");
    EXPECT_TRUE(exercise.judge()) << "a corrected answer is judged again";
}

TEST_F(Judge, NumbersAreCopiedAsTyped)
{
    chooseWithTarget('+', 40);
    submitAccepted("$A", "x1E");
    EXPECT_TRUE(exercise.judge());
    EXPECT_EQ(state.verdict.leftNumber, "$A");
    EXPECT_EQ(state.verdict.rightNumber, "x1E");
}

TEST_F(Judge, SumsAndDifferencesPastTheLimitsAreNotRightByWrappingAround)
{
    // Each would equal the target if it wrapped in 32 bits.
    chooseWithTarget('+', 0);
    submitAccepted("2147483647", "1");
    EXPECT_FALSE(exercise.judge());
    submitAccepted("-2147483648", "-2147483648");
    EXPECT_FALSE(exercise.judge());
    chooseWithTarget('+', 23);
    submitAccepted("-2147483648", "-2147483625");
    EXPECT_FALSE(exercise.judge());
    chooseWithTarget('-', 23);
    submitAccepted("-2147483648", "2147483625");
    EXPECT_FALSE(exercise.judge());
    submitAccepted("-2147483625", "-2147483648");
    EXPECT_TRUE(exercise.judge()) << "an exact difference of large numbers is right";
}

TEST_F(Judge, JudgingAgainAfterARightAnswerComparesZeroWithTheOldValue)
{
    chooseWithTarget('+', 23);
    submitAccepted("20", "3");
    ASSERT_TRUE(exercise.judge());

    EXPECT_FALSE(exercise.judge());
    EXPECT_EQ(state.verdict.leftNumber, "?");
    EXPECT_EQ(state.verdict.rightNumber, "?");
    EXPECT_EQ(state.verdict.word, "ATTENZIONE");
    EXPECT_EQ(state.verdict.buttonCaption, "RIPROVA");
}

TEST_F(Judge, JudgingAgainWhenTheOldValueWasZeroIsRightAgain)
{
    chooseWithTarget('-', 0);
    submitAccepted("5", "5");
    ASSERT_TRUE(exercise.judge());

    EXPECT_TRUE(exercise.judge());
    EXPECT_EQ(state.verdict.leftNumber, "?");
    EXPECT_EQ(state.verdict.word, "ESATTO");
}

TEST_F(Judge, LooksOnlyAtTheTargetAndCalcolato)
{
    // A value computed under "-" is judged after switching to "+" unchanged.
    chooseWithTarget('-', 7);
    submitAccepted("10", "3");
    chooseWithTarget('+', 7);
    EXPECT_TRUE(exercise.judge());
}

} // namespace
