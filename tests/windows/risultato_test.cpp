// SPDX-License-Identifier: GPL-3.0-or-later
#include "program.h"

#include <support/pixels.h>
#include <support/row_name.h>
#include <support/signs.h>

#include <QScrollBar>

namespace {

using namespace testinput;

// Drives the windows by clicks and keys and checks when the result window judges an answer and
// what it then shows. A test draws a target, types two operands, sends them with go() and reads
// the captions. The window judges again when it is activated from another window of the program,
// and a right answer clears the exercise, so a second look turns "ESATTO" into "ATTENZIONE".
// Several tests therefore hang on the order in which windows are opened and activated.
class ResultWindow : public ProgramTest {
protected:
    void expectVerdict(const QString& left, const QString& right, bool correct)
    {
        EXPECT_EQ(Formrisultato->Label5->caption(), left);
        EXPECT_EQ(Formrisultato->Label2->caption(), right);
        EXPECT_TRUE(Formrisultato->Label6->isVisible());
        EXPECT_EQ(Formrisultato->Label1->caption(), correct ? "ESATTO" : "ATTENZIONE");
        EXPECT_EQ(Formrisultato->Label3->caption(),
            correct ? "è il risultato giusto !" : "non è corretto!");
        EXPECT_EQ(Formrisultato->Button1->caption(), correct ? "ESCI" : "RIPROVA");
    }

    // 20 and 3 for 23 under "+", not yet sent.
    void typeARightAnswer()
    {
        // Before the sign is clicked, because the click draws the target from the time of day set
        // here.
        nextTarget(23);
        choose('+');
        answer("20", "3");
    }

    // 3 and 10 for 7 under "-", not yet sent.
    void typeAWrongAnswer()
    {
        nextTarget(7);
        choose('-');
        // The right operands in the wrong order: 3 - 10 is -7, not 7.
        answer("3", "10");
    }
};

TEST_F(ResultWindow, StartsHiddenWithItsLayout)
{
    EXPECT_FALSE(Formrisultato->isVisible());
    EXPECT_EQ(Formrisultato->windowTitle(), "Risultato");
    EXPECT_EQ(Formrisultato->Button1->caption(), "CHIUDI");
    // Asked relative to the form: isVisible() would be false anyway while the window itself is
    // hidden.
    EXPECT_FALSE(Formrisultato->Label6->isVisibleTo(Formrisultato))
        << "the e waits for the first verdict";
}

// The drawn target, whichever it is, made up of two operands.
class ARightAnswer : public ResultWindow,
                     public testing::WithParamInterface<const exercise::Sign*> { };

TEST_P(ARightAnswer, IsJudgedRightAndClearsTheExercise)
{
    // The clock is left alone here, so the operands are worked out from the target that choose()
    // reads back after its click.
    const auto [a, b] = exercise::testing::operandsGiving(*GetParam(), choose(*GetParam()));
    const QString first = QString::number(a);
    const QString second = QString::number(b);
    answer(first, second);
    go();
    ASSERT_TRUE(Formrisultato->isVisible());
    expectVerdict(first, second, true);
    EXPECT_FALSE(Formesercizio->firstOperandBox()->isVisible()) << "cleared at the same moment";
    EXPECT_FALSE(Formesercizio->Label8->isVisible());
    EXPECT_EQ(Formesercizio->firstOperandBox()->text(), "?");
}

INSTANTIATE_TEST_SUITE_P(
    Signs, ARightAnswer, testing::ValuesIn(exercise::signs), exercise::testing::SignName {});

TEST_F(ResultWindow, WrongAnswerKeepsTheExercise)
{
    typeAWrongAnswer();
    go();
    expectVerdict("3", "10", false);
    EXPECT_TRUE(Formesercizio->firstOperandBox()->isVisible());
    EXPECT_EQ(Formesercizio->firstOperandBox()->text(), "3");
    EXPECT_EQ(Formesercizio->Label8->caption(), "7");
}

TEST_F(ResultWindow, VaiAgainJudgesAgainInPlace)
{
    typeAWrongAnswer();
    go();
    ASSERT_EQ(Formrisultato->Label1->caption(), "ATTENZIONE");
    ASSERT_TRUE(activateAndWait(Formesercizio));
    // Focus given as if by Tab selects the box's text, so the "10" replaces the "3" instead of
    // joining it. The Tabs below do the same for the second box, and 10 - 3 gives the 7.
    Formesercizio->firstOperandBox()->setFocus(Qt::TabFocusReason);
    type("10");
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    type("3");
    go();
    expectVerdict("10", "3", true);
    EXPECT_EQ(Application->ActiveForm(), Formrisultato);
}

// Texts the rules read in their own way, shown as typed with the verdict
// the rules give on them.
struct TypedRow {
    const char* name;
    int target;
    const char* first;
    const char* second;
};

class TypedTexts : public ResultWindow, public testing::WithParamInterface<TypedRow> { };

TEST_P(TypedTexts, ShowTheRulesVerdictOnThem)
{
    const TypedRow& row = GetParam();
    // The expected verdict comes from the rules run without a window, on the same clock reading
    // that nextTarget() sets. A change of the rules moves both sides, so what this compares is how
    // the windows pass on the texts and the verdict.
    exercise::Exercise rules(exercise::testing::clockDrawing(row.target));
    rules.choose(exercise::addition);
    rules.submit(row.first, row.second);
    const exercise::Verdict verdict = rules.judge(row.first, row.second);

    nextTarget(row.target);
    choose(exercise::addition);
    answer(row.first, row.second);
    go();
    ASSERT_TRUE(waitActive(Formrisultato));
    EXPECT_EQ(Formrisultato->Label5->caption(), row.first);
    EXPECT_EQ(Formrisultato->Label2->caption(), row.second);
    EXPECT_EQ(Formrisultato->Label1->caption(), fromRules(verdict.word));
    EXPECT_EQ(Formrisultato->Label3->caption(), fromRules(verdict.sentence));
    EXPECT_EQ(Formrisultato->Button1->caption(), fromRules(verdict.buttonCaption));
}

// Read as hexadecimal, $A and x1E are 10 and 30, which make the 40. The other rows sit at the edge
// of 32 bits: with sums that wrap, max plus one gives -2147483648, while min plus min and
// $FFFFFFFF plus one both give the target 0.
INSTANTIATE_TEST_SUITE_P(Operands,
    TypedTexts,
    testing::Values(TypedRow { "hex_and_letters", 40, "$A", "x1E" },
        TypedRow { "max_plus_one", 0, "2147483647", "1" },
        TypedRow { "min_plus_min", 0, "-2147483648", "-2147483648" },
        TypedRow { "hex_all_ones_plus_one", 0, "$FFFFFFFF", "1" }),
    RowName {});

TEST_F(ResultWindow, ActivatingItAgainAfterARightAnswerJudgesTheClearedExercise)
{
    typeARightAnswer();
    go();
    ASSERT_EQ(Formrisultato->Label1->caption(), "ESATTO");

    // The result window has to lose the activation first, or activating it would change nothing.
    ASSERT_TRUE(activateAndWait(Formesercizio));
    ASSERT_TRUE(activateAndWait(Formrisultato));
    expectVerdict("?", "?", false);
}

TEST_F(ResultWindow, ReturningFromAnotherProgramDoesNotJudgeAgain)
{
    typeARightAnswer();
    go();
    ASSERT_TRUE(waitActive(Formrisultato));
    // A bare widget, none of the program's forms, stands in for the other program's window.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(waitActive(&other));
    ASSERT_TRUE(activateAndWait(Formrisultato));
    // A second judgement would have met the cleared exercise and said "ATTENZIONE".
    EXPECT_EQ(Formrisultato->Label1->caption(), "ESATTO");
}

TEST_F(ResultWindow, ClosingTheAboutWindowOverItJudgesAgain)
{
    typeARightAnswer();
    // Opened before go(): a click on the exercise window after the verdict would bring that window
    // above the result window, which is the case of the next test.
    click(Formesercizio->Btn1);
    go();
    ASSERT_EQ(Formrisultato->Label1->caption(), "ESATTO");
    // About on top, the result window beneath it, the exercise window last.
    ASSERT_TRUE(activateAndWait(Formabout));
    click(Formabout->BitBtn1);
    EXPECT_EQ(Application->ActiveForm(), Formrisultato) << "the result window lay directly beneath";
    EXPECT_EQ(Formrisultato->Label1->caption(), "ATTENZIONE")
        << "judged again against the cleared exercise";
}

TEST_F(ResultWindow, ClosingTheAboutWindowOverTheExerciseDoesNotJudge)
{
    typeARightAnswer();
    go();
    click(Formesercizio->Btn1);
    click(Formabout->BitBtn1);
    EXPECT_EQ(Application->ActiveForm(), Formesercizio);
    EXPECT_EQ(Formrisultato->Label1->caption(), "ESATTO");
}

TEST_F(ResultWindow, EnterTwiceAfterARightAnswerEndsTheProgram)
{
    typeARightAnswer();
    go();
    ASSERT_TRUE(waitFocus(Formrisultato->Button1));
    // The first Enter presses ESCI and hides the result window, the second presses the exercise
    // window's own Button1, which ends the program.
    const int code = testsupport::runUntilExit([] {
        press(Qt::Key_Return);
        EXPECT_FALSE(Formrisultato->isVisible()) << "ESCI here only closes the result window";
        ASSERT_TRUE(waitFocus(Formesercizio->Button1))
            << "the box that had the focus was cleared away";
        press(Qt::Key_Return);
    });
    EXPECT_EQ(code, 0);
}

TEST_F(ResultWindow, AfterAWrongAnswerTheFocusGoesBackToTheBox)
{
    nextTarget(7);
    choose('+');
    answer("1", "1");
    go();
    ASSERT_TRUE(waitFocus(Formrisultato->Button1));
    press(Qt::Key_Space);
    EXPECT_FALSE(Formrisultato->isVisible());
    EXPECT_TRUE(waitFocus(Formesercizio->secondOperandBox()));
    EXPECT_EQ(Formesercizio->secondOperandBox()->selectedText(), "")
        << "without selecting its text again";
}

TEST_F(ResultWindow, LongNumbersScrollAndOverlapInCreationOrder)
{
    nextTarget(5);
    choose('+');
    answer("000000000000000000000000005", "0");
    go();
    EXPECT_TRUE(waitFor([] { return Formrisultato->horizontalScrollBar()->isVisible(); }));
    // Qt paints siblings in the order of this list, so a lower index lies beneath a higher one.
    const auto order = Formrisultato->canvas()->children();
    EXPECT_LT(order.indexOf(Formrisultato->Label2), order.indexOf(Formrisultato->Label5))
        << "left paints over right";
    EXPECT_LT(order.indexOf(Formrisultato->Label5), order.indexOf(Formrisultato->Label6))
        << "e paints over both";

    // The verdict on 1 and 1 does not matter here: short captions must take the scroll bar away
    // again.
    choose('+');
    answer("1", "1");
    go();
    EXPECT_TRUE(waitFor([] { return !Formrisultato->horizontalScrollBar()->isVisible(); }));
}

// Zeros then a 5: a valid number, as long as a box holds.
TEST_F(ResultWindow, TheLongestNumberABoxHoldsShowsItsStartAndAScrollBar)
{
    const QString number = QString(toolkit::TEdit::maxLength - 1, u'0') + u'5';
    nextTarget(5);
    choose('+');
    paste(number);
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    type("0");
    go();
    ASSERT_EQ(Formrisultato->Label5->caption(), number);
    EXPECT_EQ(Formrisultato->Label1->caption(), "ESATTO");
    const int width = Formrisultato->Label5->width();
    ASSERT_TRUE(waitFor([] { return Formrisultato->horizontalScrollBar()->isVisible(); }));
    // The bar has to reach at least what the window cannot show: a label 5000 wide in a window of
    // 600 needs a range of 4400.
    EXPECT_GE(Formrisultato->horizontalScrollBar()->maximum(), width - Formrisultato->width());

    // The start of the number, in the left number's fuchsia.
    const QImage start = Formrisultato->Label5->grab(QRect(0, 0, 100, 75)).toImage();
    EXPECT_GT(testsupport::pixelsOf(start, QColor(0xFF00FF)), 200) << "the first digits are drawn";
}

} // namespace
