// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise.h"

#include <support/clock.h>
#include <support/row_name.h>
#include <support/signs.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <variant>

namespace {

using namespace std::chrono_literals;
using exercise::Accepted;
using exercise::addition;
using exercise::Exercise;
using exercise::Failed;
using exercise::Rejected;
using exercise::Sign;
using exercise::subtraction;
using exercise::Verdict;
using exercise::Visibility;
using exercise::testing::operandsGiving;
using exercise::testing::SignName;
using exercise::testing::timeDrawing;

// The exercise window's content while an exercise is open.
Visibility openExercise()
{
    // Parts not named below keep their default, so comparing the whole value also catches one that
    // shows when it should not.
    Visibility v;
    v.prompt = true;
    v.signDisplay = v.targetDisplay = v.equalsSign = true;
    v.firstOperandBox = v.secondOperandBox = v.goButton = true;
    v.aboutButton = v.thinkingPicture = true;
    return v;
}

// What a clear leaves of an exercise opened with `sign`: its prompt where
// its row keeps it, and the picture and the about button, once shown.
Visibility clearedAfter(const Sign& sign)
{
    // Addition loses its prompt here and subtraction keeps it, as the row's promptOutlivesClear
    // says; parts not named stay at their default.
    Visibility v;
    v.prompt = sign.promptOutlivesClear;
    v.thinkingPicture = v.aboutButton = true;
    return v;
}

// Uses std::to_string and not exercise::numberToText, so the expected texts do not rest on the
// conversion the program itself uses.
std::string text(std::int32_t number)
{
    return std::to_string(number);
}

// Gives each test a fresh exercise with a clock it can set. The member order matters: the clock
// reads `now`, and `state` is bound to `exercise`, so each must be declared after what it uses.
class ExerciseTest : public testing::Test {
protected:
    std::chrono::milliseconds now = 12h + 34min + 56s + 789ms;
    // The clock captures the fixture, not the time, so a new value of `now` counts from the next
    // choice on.
    Exercise exercise { [this] { return now; } };
    // A live reference: it follows each change without being fetched again. A test that needs an
    // earlier value has to copy it first, as Submit does with `before`.
    const exercise::State& state = exercise.state();

    // Sets the clock before choosing, because the target is drawn from the time at the moment of
    // the choice. A failed ASSERT here leaves only this helper; the calling test goes on.
    void chooseWithTarget(const Sign& sign, std::int32_t target)
    {
        now = timeDrawing(target);
        exercise.choose(sign);
        ASSERT_EQ(state.target, std::to_string(target));
    }

    // VAI on an answer the rules accept, then the verdict the result window
    // shows for the same two boxes.
    const Verdict& answer(const std::string& first, const std::string& second)
    {
        // EXPECT and not ASSERT, which returns without a value and so cannot stand in a function
        // that returns one. The submit must come first: it stores the Calcolato that judge
        // compares with the target.
        EXPECT_TRUE(std::holds_alternative<Accepted>(exercise.submit(first, second)))
            << first << ", " << second;
        return exercise.judge(first, second);
    }

    // The result window judging again, with the boxes as the rules left them.
    const Verdict& judgeAgain() { return exercise.judge(state.firstOperand, state.secondOperand); }
};

// With no sign chosen the pointer is null, yet Segno() must still answer, with an empty text. The
// default verdict already has a caption, CHIUDI, different from the ESCI and RIPROVA that judging
// sets.
TEST_F(ExerciseTest, StartsWaitingForASign)
{
    EXPECT_EQ(state.sign, nullptr);
    EXPECT_EQ(state.Segno(), "");
    EXPECT_EQ(state.Calcolato, 0);
    EXPECT_EQ(state.target, "0");
    EXPECT_EQ(state.firstOperand, "?");
    EXPECT_EQ(state.secondOperand, "?");
    EXPECT_EQ(state.visible, Visibility {});
    EXPECT_EQ(state.verdict, exercise::Verdict {});
    EXPECT_EQ(state.verdict.buttonCaption, "CHIUDI");
    EXPECT_FALSE(exercise.takeFocusRequest());
}

// Runs its tests once for each entry of exercise::signs, so a sign added to that table is tested
// without a new case here.
class Choosing : public ExerciseTest, public testing::WithParamInterface<const Sign*> { };

TEST_P(Choosing, OpensAnExerciseWithItsPrompt)
{
    const Sign& sign = *GetParam();
    // Puts numbers in before the choice; otherwise the "?" expected below could be left from the
    // start and would not show that choosing resets the boxes.
    exercise.submit("12", "3");
    exercise.choose(sign);
    // Compares addresses: the state must point at the table's own row, not at a copy of it.
    EXPECT_EQ(state.sign, &sign);
    EXPECT_EQ(state.Segno(), sign.text);
    EXPECT_EQ(state.visible, openExercise());
    // The clock has not moved since the choice, so drawing again from `now` must give the same
    // target.
    EXPECT_EQ(state.target, exercise::numberToText(exercise::drawTarget(now)));
    EXPECT_EQ(state.firstOperand, "?");
    EXPECT_EQ(state.secondOperand, "?");
    EXPECT_TRUE(exercise.takeFocusRequest());
    EXPECT_FALSE(exercise.takeFocusRequest()) << "the request is taken once";
}

TEST_P(Choosing, AfterAnotherSignOrAClearOpensItsOwn)
{
    const Sign& sign = *GetParam();
    // `other` also takes the value of `sign` itself, so choosing the same sign twice running is
    // covered. One exercise goes through all the rounds, each starting from what the last one
    // left.
    for (const Sign* other : exercise::signs) {
        SCOPED_TRACE(exercise::testing::nameOf(*other));
        exercise.choose(*other);
        exercise.choose(sign);
        EXPECT_EQ(state.visible, openExercise());
        EXPECT_EQ(state.sign, &sign);
        exercise.choose(*other);
        // The clear hides most of the window, for addition the prompt too, so the next choice has
        // to show all of it again and cannot rely on what was visible.
        exercise.clear();
        exercise.choose(sign);
        EXPECT_EQ(state.visible, openExercise());
        EXPECT_EQ(state.Segno(), sign.text);
    }
}

TEST_P(Choosing, AgainDrawsAnewAndResetsTheBoxes)
{
    const Sign& sign = *GetParam();
    // Two different targets, 23 and then 41, prove a new draw: chooseWithTarget checks each one.
    // The submit between them fills the boxes that the second choice must reset.
    chooseWithTarget(sign, 23);
    exercise.submit("20", "3");
    chooseWithTarget(sign, 41);
    EXPECT_EQ(state.firstOperand, "?");
    EXPECT_EQ(state.secondOperand, "?");
    EXPECT_EQ(state.visible, openExercise());
}

TEST_P(Choosing, ThenClearingKeepsTheSignAndThePromptWhereItsRowSays)
{
    const Sign& sign = *GetParam();
    chooseWithTarget(sign, 9);
    exercise.submit("10", "1");
    exercise.clear();
    // The sign outlives the clear, so Segno() still gives its text, while the target and the boxes
    // go back to their starting values.
    EXPECT_EQ(state.visible, clearedAfter(sign));
    EXPECT_EQ(state.Segno(), sign.text);
    EXPECT_EQ(state.target, "0");
    EXPECT_EQ(state.firstOperand, "?");
    EXPECT_EQ(state.secondOperand, "?");
}

INSTANTIATE_TEST_SUITE_P(Signs, Choosing, testing::ValuesIn(exercise::signs), SignName {});

// Names the two signs outright. The tests above take the expected prompt from the row itself, so
// they would pass even if a row held the wrong setting.
TEST_F(ExerciseTest, ClearHidesTheAddendsPromptButNotTheSubtractionPrompt)
{
    exercise.choose(addition);
    exercise.clear();
    EXPECT_FALSE(state.visible.prompt);
    exercise.choose(subtraction);
    exercise.clear();
    EXPECT_TRUE(state.visible.prompt);
}

// The picture and the about button stay after an exercise is cleared, but a clear with no exercise
// before it must not make them appear.
TEST_F(ExerciseTest, ClearBeforeAnySignChangesNothing)
{
    exercise.clear();
    EXPECT_EQ(state.visible, Visibility {});
    EXPECT_EQ(state.target, "0");
    EXPECT_EQ(state.firstOperand, "?");
    EXPECT_EQ(state.secondOperand, "?");
}

// 2 + 5 = 7 stays after the clear. Judging again relies on this old value, as the Judge tests
// below show.
TEST_F(ExerciseTest, ClearKeepsCalcolato)
{
    exercise.choose(addition);
    exercise.submit("2", "5");
    exercise.clear();
    EXPECT_EQ(state.Calcolato, 7);
}

// VAI is hidden until a sign is chosen; were it pressed, nothing is read.
TEST_F(ExerciseTest, SubmitBeforeAnySignReadsOnlyTheSecondBox)
{
    // The first box holds "?", which is no number, and still the answer is accepted with 0:
    // without a sign it is not read. The second box is checked in any case, so "?" there is
    // rejected.
    EXPECT_EQ(std::get<Accepted>(exercise.submit("?", "3")).value, 0);
    EXPECT_EQ(state.Calcolato, 0);
    EXPECT_TRUE(std::holds_alternative<Rejected>(exercise.submit("1", "?")));
}

struct Submission {
    const char* name;
    const Sign* sign;
    std::string first;
    std::string second;
    exercise::SubmitOutcome outcome;
};

// Turns an outcome into text, so that a failed comparison prints both sides readably. The prefix
// keeps the three kinds apart, and the brackets make blanks at either end of a message visible.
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

// The whole sentence goes into one part and the others stay empty, since describe compares only
// the joined text. Outcome checks the typed part separately, against the row's second text.
Rejected rejection(const std::string& shown)
{
    return Rejected { { "", shown, "" } };
}

class Submit : public ExerciseTest, public testing::WithParamInterface<Submission> { };

TEST_P(Submit, Outcome)
{
    const auto& row = GetParam();
    exercise.choose(*row.sign);
    // A value from before, which only an accepted answer replaces.
    ASSERT_TRUE(std::holds_alternative<Accepted>(exercise.submit("99", "0")));
    // Zero in the second box gives 99 under both signs, 99 + 0 and 99 - 0, so one starting value
    // serves all the rows.
    ASSERT_EQ(state.Calcolato, 99);
    // A copy, not a reference: `state` changes with the exercise, and the comparison below would
    // otherwise set the value against itself.
    const auto before = state.visible;

    const auto outcome = exercise.submit(row.first, row.second);

    EXPECT_EQ(describe(outcome), describe(row.outcome));
    if (const auto* rejected = std::get_if<Rejected>(&outcome)) {
        EXPECT_EQ(rejected->message.typed, row.second) << "the typed text, kept apart";
    }
    const auto* accepted = std::get_if<Accepted>(&row.outcome);
    // Follows the expected outcome: "3" and "10" under subtraction store -7, while "5" and "?"
    // leave the earlier 99.
    EXPECT_EQ(state.Calcolato, accepted ? accepted->value : 99);
    EXPECT_EQ(state.visible, before);
    // The boxes keep the text as typed, even when it was rejected or failed, so that it can be
    // corrected.
    EXPECT_EQ(state.firstOperand, row.first);
    EXPECT_EQ(state.secondOperand, row.second);
}

// A bad second text is Rejected and a bad first one Failed; with both bad, only the second is
// reported, so it is checked first. Results are wider than 32 bits: 2147483647 - -2147483648 must
// give 4294967295. "$A" and "x1E" are 10 and 30, hence 40.
INSTANTIATE_TEST_SUITE_P(Operands,
    Submit,
    testing::Values(Submission { "sum", &addition, "20", "3", Accepted { 23 } },
        Submission { "difference", &subtraction, "10", "3", Accepted { 7 } },
        Submission { "negative_difference", &subtraction, "3", "10", Accepted { -7 } },
        Submission { "hex_and_x_operands", &addition, "$A", "x1E", Accepted { 40 } },
        Submission { "spaces_before_both", &addition, "  1", " 2", Accepted { 3 } },
        Submission {
            "sum_past_max_is_exact", &addition, "2147483647", "1", Accepted { 2147483648 } },
        Submission { "min_plus_min_is_exact",
            &addition,
            "-2147483648",
            "-2147483648",
            Accepted { -4294967296 } },
        Submission { "difference_past_min_is_exact",
            &subtraction,
            "-2147483648",
            "1",
            Accepted { -2147483649 } },
        Submission {
            "minus_min_is_exact", &subtraction, "0", "-2147483648", Accepted { 2147483648 } },
        Submission { "widest_difference",
            &subtraction,
            "2147483647",
            "-2147483648",
            Accepted { 4294967295 } },
        Submission { "hex_all_ones_is_minus_one", &addition, "$FFFFFFFF", "1", Accepted { 0 } },
        Submission {
            "second_still_question_mark", &addition, "5", "?", rejection(" ?  non è un numero!") },
        Submission {
            "second_letters", &subtraction, "5", "abc", rejection(" abc  non è un numero!") },
        Submission { "second_empty", &addition, "5", "", rejection("   non è un numero!") },
        Submission {
            "second_trailing_space", &addition, "5", "7 ", rejection(" 7   non è un numero!") },
        Submission { "both_bad_only_second_reported",
            &addition,
            "?",
            "x",
            rejection(" x  non è un numero!") },
        Submission { "first_still_question_mark", &addition, "?", "3", failure("?") },
        Submission { "first_bad_in_subtraction", &subtraction, "1O", "3", failure("1O") },
        Submission { "first_too_large", &addition, "2147483648", "0", failure("2147483648") }),
    RowName {});

// A right answer under each sign: ESATTO, and the exercise cleared as
// Pulisci clears it.
class Right : public ExerciseTest, public testing::WithParamInterface<const Sign*> { };

TEST_P(Right, ClearsTheExercise)
{
    const Sign& sign = *GetParam();
    chooseWithTarget(sign, 23);
    const auto [first, second] = operandsGiving(sign, 23);

    const Verdict& v = answer(text(first), text(second));
    // The verdict still holds the typed numbers although judging has already reset the boxes to
    // "?", so the result window can show them.
    EXPECT_EQ(v.leftNumber, text(first));
    EXPECT_EQ(v.rightNumber, text(second));
    EXPECT_EQ(v.word, "ESATTO");
    EXPECT_EQ(v.sentence, "è il risultato giusto !");
    EXPECT_EQ(v.buttonCaption, "ESCI");

    EXPECT_EQ(state.visible, clearedAfter(sign));
    EXPECT_EQ(state.firstOperand, "?");
    EXPECT_EQ(state.secondOperand, "?");
    EXPECT_EQ(state.target, "0");
    // Only Calcolato keeps the 23; the target is back at "0", so the two no longer match.
    EXPECT_EQ(state.Calcolato, 23);
}

INSTANTIATE_TEST_SUITE_P(Signs, Right, testing::ValuesIn(exercise::signs), SignName {});

// A wrong answer under each sign, two numbers that give the next number up,
// leaves the exercise open for a second try.
class Wrong : public ExerciseTest, public testing::WithParamInterface<const Sign*> { };

TEST_P(Wrong, LeavesTheExerciseOpen)
{
    const Sign& sign = *GetParam();
    chooseWithTarget(sign, 7);
    const auto [first, second] = operandsGiving(sign, 8);

    const Verdict& v = answer(text(first), text(second));
    EXPECT_EQ(v.leftNumber, text(first));
    EXPECT_EQ(v.rightNumber, text(second));
    EXPECT_EQ(v.word, "ATTENZIONE");
    EXPECT_EQ(v.sentence, "non è corretto!");
    EXPECT_EQ(v.buttonCaption, "RIPROVA");
    EXPECT_EQ(state.visible, openExercise());
    EXPECT_EQ(state.firstOperand, text(first));
    EXPECT_EQ(state.secondOperand, text(second));
    EXPECT_EQ(state.target, "7");

    // No sign is chosen in between: the target is still 7, and the new submit replaces the wrong
    // value 8.
    const auto [correctedFirst, correctedSecond] = operandsGiving(sign, 7);
    EXPECT_EQ(answer(text(correctedFirst), text(correctedSecond)).word, "ESATTO")
        << "a corrected answer is judged again";
}

INSTANTIATE_TEST_SUITE_P(Signs, Wrong, testing::ValuesIn(exercise::signs), SignName {});

using Judge = ExerciseTest;

TEST_F(Judge, NumbersAreCopiedAsTyped)
{
    // $A is 10 and x1E is 30, so the sum is 40. The verdict must show the texts as typed, not "10"
    // and "30".
    chooseWithTarget(addition, 40);
    const Verdict& v = answer("$A", "x1E");
    EXPECT_EQ(v.word, "ESATTO");
    EXPECT_EQ(v.leftNumber, "$A");
    EXPECT_EQ(v.rightNumber, "x1E");
}

TEST_F(Judge, SumsAndDifferencesPastTheLimitsAreNotRightByWrappingAround)
{
    // Each would equal the target if it wrapped in 32 bits.
    chooseWithTarget(addition, 0);
    EXPECT_EQ(answer("2147483647", "1").word, "ATTENZIONE");
    // The exact sum is -4294967296, which cut to 32 bits would be 0, the target.
    EXPECT_EQ(answer("-2147483648", "-2147483648").word, "ATTENZIONE");
    chooseWithTarget(addition, 23);
    // The exact sum is -4294967273; adding 4294967296, as wrapping would, gives 23. The
    // subtraction below reaches the same number from -2147483648 - 2147483625.
    EXPECT_EQ(answer("-2147483648", "-2147483625").word, "ATTENZIONE");
    chooseWithTarget(subtraction, 23);
    EXPECT_EQ(answer("-2147483648", "2147483625").word, "ATTENZIONE");
    EXPECT_EQ(answer("-2147483625", "-2147483648").word, "ESATTO")
        << "an exact difference of large numbers is right";
}

TEST_F(Judge, JudgingAgainAfterARightAnswerComparesZeroWithTheOldValue)
{
    chooseWithTarget(addition, 23);
    ASSERT_EQ(answer("20", "3").word, "ESATTO");

    // The right answer reset the target to 0 but left Calcolato at 23, so the same exercise now
    // counts as wrong, and the verdict copies the "?" from the boxes.
    const Verdict& v = judgeAgain();
    EXPECT_EQ(v.leftNumber, "?");
    EXPECT_EQ(v.rightNumber, "?");
    EXPECT_EQ(v.word, "ATTENZIONE");
    EXPECT_EQ(v.buttonCaption, "RIPROVA");
}

TEST_F(Judge, JudgingAgainWhenTheOldValueWasZeroIsRightAgain)
{
    chooseWithTarget(subtraction, 0);
    // 5 - 5 = 0 equals the target both before and after the clear, which sets it to 0 anyway.
    ASSERT_EQ(answer("5", "5").word, "ESATTO");

    const Verdict& v = judgeAgain();
    EXPECT_EQ(v.word, "ESATTO");
    EXPECT_EQ(v.leftNumber, "?");
}

TEST_F(Judge, LooksOnlyAtTheTargetAndCalcolato)
{
    // A value computed under "-" is judged after switching to "+" unchanged.
    chooseWithTarget(subtraction, 7);
    // 10 - 3 stores 7, and choosing addition keeps it. With no new submit the 7 still meets the
    // new target 7, though 10 + 3 would be 13.
    exercise.submit("10", "3");
    chooseWithTarget(addition, 7);
    EXPECT_EQ(judgeAgain().word, "ESATTO");
}

} // namespace
