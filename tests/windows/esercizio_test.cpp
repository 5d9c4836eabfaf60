// SPDX-License-Identifier: GPL-3.0-or-later
#include "program.h"

#include <support/row_name.h>
#include <support/signs.h>

#include <QClipboard>
#include <QScrollBar>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace testinput;
using exercise::testing::nameOf;
using exercise::testing::SignName;

// Drives the exercise window as a child would, choosing signs, filling the two boxes and pressing
// buttons, then reads back which controls show, what they say and where the focus is. The tests of
// visibility take a snapshot before the first sign and build what they expect from it, so controls
// that showed already are carried along. The parameterised tests run once for a sign, a pair of
// signs or a text, while the rest fix one scenario each. Nearly all begin with a sign, since the
// boxes are not among the controls shown at start-up.
const std::set<QString> atStartUp { "Bevel1",
    "Bevel2",
    "Label1",
    "Label2",
    "Label3",
    "SpeedButton1",
    "SpeedButton2",
    "Image1",
    "Button1",
    "Button2" };

// What choosing a sign shows, whichever the sign, besides its prompt.
const std::set<QString> theRow {
    "Label7", "Label8", "Label9", "Edit1", "Edit2", "SpeedButton7", "Btn1", "Image2"
};

// What the window shows with an exercise open, `before` it showing what it
// did before the sign.
std::set<QString> opened(std::set<QString> before, const QString& prompt)
{
    // `before` is a copy, so the caller's snapshot stays as it was and can serve again. It is a
    // set, so a name that is in it already changes nothing.
    before.insert(theRow.begin(), theRow.end());
    // After a failed promptAmong the prompt is an empty name, which goes in as an entry of its
    // own.
    before.insert(prompt);
    return before;
}

// A sign's prompt: the one control its choice shows besides the row.
QString promptAmong(const std::set<QString>& shown, const std::set<QString>& before)
{
    // What is left of `shown` without the snapshot and without the row. With Label5 as the only
    // extra name the answer is "Label5"; with Label4 and Label5 both showing there are two names,
    // and the search fails.
    QStringList beyond;
    for (const QString& name : shown)
        if (!before.contains(name) && !theRow.contains(name))
            beyond << name;
    // No prompt is as wrong as two. The function returns a value, so it cannot use an ASSERT: it
    // records the failure and goes on with an empty name.
    if (beyond.size() != 1) {
        ADD_FAILURE() << "shown besides the row: " << beyond.join(u' ').toStdString();
        return {};
    }
    return beyond.front();
}

using ExerciseWindow = ProgramTest;

TEST_F(ExerciseWindow, StartsWaitingForASign)
{
    EXPECT_EQ(Formesercizio->windowTitle(), "Addendi-Minuendo-Sottraendo");
    EXPECT_EQ(visibleControls(Formesercizio), atStartUp);
    EXPECT_FALSE(Formrisultato->isVisible());
    EXPECT_FALSE(Formabout->isVisible());
    EXPECT_TRUE(waitFocus(Formesercizio->Button1))
        << "ESCI, the first visible control in tab order";
    EXPECT_EQ(Formesercizio->Label3->caption(), "Scegli il segno");
}

class ASignOpensItsExercise : public ExerciseWindow,
                              public testing::WithParamInterface<const exercise::Sign*> { };

// The snapshot has to come before the sign is chosen, or the prompt would count as having been
// there and promptAmong would find none.
TEST_P(ASignOpensItsExercise, WithAPromptOfItsOwnAndTheFirstBoxReady)
{
    const exercise::Sign& sign = *GetParam();
    const auto before = visibleControls(Formesercizio);
    const int target = choose(sign);
    const QString prompt = promptAmong(visibleControls(Formesercizio), before);
    EXPECT_EQ(visibleControls(Formesercizio), opened(before, prompt));
    EXPECT_EQ(Formesercizio->Label7->caption(), fromRules(sign.text));
    // Both ends are allowed: a target of 0 and one of exactly largestTarget pass.
    EXPECT_GE(target, 0);
    EXPECT_LE(target, exercise::largestTarget);
    EXPECT_EQ(Formesercizio->Label8->caption(), QString::number(target))
        << "no sign, no leading zeros";
    EXPECT_EQ(Formesercizio->secondOperandBox()->text(), "?");
    ASSERT_TRUE(waitFocus(Formesercizio->firstOperandBox()));
    // The selection is what makes the next digit replace the text: with "?" selected, typing 7
    // gives "7", while with only a cursor in the box the "?" would stay beside it.
    EXPECT_EQ(Formesercizio->firstOperandBox()->selectedText(), "?");
    type("7");
    EXPECT_EQ(Formesercizio->firstOperandBox()->text(), "7") << "a digit replaces the ?";

    for (const exercise::Sign* other : exercise::signs) {
        // The parameter is a pointer copied out of exercise::signs, so comparing addresses is
        // enough to leave out the sign under test.
        if (other == &sign)
            continue;
        choose(*other);
        // This catches a prompt left behind as well: with the old and the new one both on screen,
        // promptAmong finds two names and fails by itself.
        EXPECT_NE(promptAmong(visibleControls(Formesercizio), before), prompt)
            << "each sign has a prompt of its own";
        choose(sign);
        // The whole set is compared, so the other sign's prompt has to be gone and this sign's
        // back.
        EXPECT_EQ(visibleControls(Formesercizio), opened(before, prompt))
            << "the signs swap prompts";
    }
}

TEST_P(ASignOpensItsExercise, ThenCancellaKeepsItsPromptOnlyWhereItsRowSays)
{
    const exercise::Sign& sign = *GetParam();
    const auto before = visibleControls(Formesercizio);
    choose(sign);
    const QString prompt = promptAmong(visibleControls(Formesercizio), before);
    click(Formesercizio->Button2);
    auto expected = before;
    // Of the eight controls in theRow only these two stay; the labels, the boxes and SpeedButton7
    // have to go. Whether the prompt stays is read from the sign's own row.
    expected.insert({ "Image2", "Btn1" });
    if (sign.promptOutlivesClear)
        expected.insert(prompt);
    EXPECT_EQ(visibleControls(Formesercizio), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Signs, ASignOpensItsExercise, testing::ValuesIn(exercise::signs), SignName {});

TEST_F(ExerciseWindow, PlusAsksForTheAddendsAndMinusForTheMinuendAndTheSubtrahend)
{
    choose('+');
    EXPECT_TRUE(Formesercizio->Label5->isVisible());
    EXPECT_EQ(Formesercizio->Label5->caption(), "quali sono gli addendi?");
    choose('-');
    // A minus straight after a plus, so the plus prompt has to be taken away and not merely
    // covered by the new one.
    EXPECT_FALSE(Formesercizio->Label5->isVisible());
    EXPECT_TRUE(Formesercizio->Label4->isVisible());
    EXPECT_EQ(Formesercizio->Label4->caption(), "scrivi il minuendo e il sottraendo");
}

TEST_F(ExerciseWindow, ChoosingAgainResetsTheBoxes)
{
    choose('+');
    answer("20", "3");
    // The same sign a second time: the reset must not depend on the sign having changed.
    choose('+');
    EXPECT_EQ(Formesercizio->firstOperandBox()->text(), "?");
    EXPECT_EQ(Formesercizio->secondOperandBox()->text(), "?");
}

struct SignAgain {
    // Owned by the row, because everySignAgain puts it together at run time.
    std::string name;
    const exercise::Sign* first;
    const exercise::Sign* again;
    // Tabs from the first box to the one that has the focus at the second sign.
    int tabs;
};

class ChoosingASignAgain : public ExerciseWindow, public testing::WithParamInterface<SignAgain> { };

TEST_P(ChoosingASignAgain, SelectsTheQuestionMarkInTheFirstBox)
{
    const auto& row = GetParam();
    choose(*row.first);
    ASSERT_TRUE(waitFocus(Formesercizio->firstOperandBox()));
    // No Tab stays in the first box; two pass over Btn1 and reach the second.
    for (int i = 0; i < row.tabs; ++i)
        press(Qt::Key_Tab);
    // Alters the box that has the focus, so that the second sign has something to reset: the first
    // box when tabs is 0, the second when it is 2.
    type("5");
    choose(*row.again);
    ASSERT_TRUE(waitFocus(Formesercizio->firstOperandBox()));
    EXPECT_EQ(Formesercizio->firstOperandBox()->selectedText(), "?");
    type("7");
    EXPECT_EQ(Formesercizio->firstOperandBox()->text(), "7");
    EXPECT_EQ(Formesercizio->secondOperandBox()->text(), "?");
}

// Every sign after every sign, the same one too, from either box.
std::vector<SignAgain> everySignAgain()
{
    std::vector<SignAgain> rows;
    // Two boxes by every ordered pair of signs, a sign with itself included: two signs would give
    // 2 x 2 x 2 = 8 rows.
    for (const auto& [tabs, box] : { std::pair { 0, "first_box" }, std::pair { 2, "second_box" } })
        for (const exercise::Sign* first : exercise::signs)
            for (const exercise::Sign* again : exercise::signs)
                rows.push_back({ nameOf(*first) + "_then_" + nameOf(*again) + "_from_" + box,
                    first,
                    again,
                    tabs });
    return rows;
}

INSTANTIATE_TEST_SUITE_P(
    Signs, ChoosingASignAgain, testing::ValuesIn(everySignAgain()), RowName {});

TEST_F(ExerciseWindow, ASignAfterRiprovaSelectsTheQuestionMarkInTheFirstBox)
{
    choose('+');
    answer("100", "1");
    // Btn1 lies between the boxes in tab order, so two steps back lead from the second box to the
    // first, which then is the one to get the focus back.
    press(Qt::Key_Backtab);
    press(Qt::Key_Backtab);
    go();
    ASSERT_TRUE(waitFocus(Formrisultato->Button1));
    press(Qt::Key_Return);
    ASSERT_TRUE(waitFocus(Formesercizio->firstOperandBox()))
        << "RIPROVA gives the focus back to the box";
    // The first box has the focus already when this sign is chosen, so its "?" must be selected
    // without the focus coming from elsewhere.
    choose('-');
    EXPECT_EQ(Formesercizio->firstOperandBox()->selectedText(), "?");
    type("7");
    EXPECT_EQ(Formesercizio->firstOperandBox()->text(), "7");
}

TEST_F(ExerciseWindow, CancellaBeforeASignChangesNothing)
{
    const auto before = visibleControls(Formesercizio);
    click(Formesercizio->Button2);
    EXPECT_EQ(visibleControls(Formesercizio), before);
    // The caption is read although the label is not among the controls shown at start-up.
    EXPECT_EQ(Formesercizio->Label8->caption(), "0");
}

TEST_F(ExerciseWindow, CancellaAfterMinusKeepsItsPromptAndPicture)
{
    // Taken before the minus, so the three names added below are exactly what outlives the
    // clearing.
    auto expected = visibleControls(Formesercizio);
    choose('-');
    answer("9", "2");
    click(Formesercizio->Button2);
    expected.insert({ "Label4", "Image2", "Btn1" });
    EXPECT_EQ(visibleControls(Formesercizio), expected);
    EXPECT_EQ(Formesercizio->firstOperandBox()->text(), "?");
    EXPECT_EQ(Formesercizio->secondOperandBox()->text(), "?");
    EXPECT_EQ(Formesercizio->Label8->caption(), "0");
}

// Keys bring no NUL and no direction override: those come with a paste.
enum class Entry { typed, pasted };

// What the child typed or pasted into the two boxes, and the box that
// rejects it. An empty text leaves the box's "?" as it was.
struct Rejection {
    const char* name;
    // In each row one box is at fault and the other holds a plain number, so the message can come
    // from one box only.
    QString first;
    QString second;
    Entry entry;
    // The rows expect Error when the first box is at fault and Message when the second is.
    toolkit::TMessageDialog::Kind kind;
    QString shown;
};

class ARejectedAnswer : public ExerciseWindow, public testing::WithParamInterface<Rejection> {
protected:
    // The paste goes wherever the focus is, so the caller has to bring it to the right box first.
    // The clipboard keeps the text afterwards.
    static void paste(const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        press(Qt::Key_V, Qt::ControlModifier);
    }
};

// The typed text whole, a NUL shown by its picture, and isolated, so that
// a right-to-left override in it cannot turn our words around; markup shown
// as typed, its "&" as a label shows it.
TEST_P(ARejectedAnswer, BringsItsBoxWithTheTextAsTypedAndLeavesTheWindowsUsable)
{
    const auto& row = GetParam();
    choose('+');
    ASSERT_TRUE(waitFocus(Formesercizio->firstOperandBox()));
    if (row.entry == Entry::pasted) {
        paste(row.first);
        // Two Tabs, as Btn1 comes between the boxes.
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        paste(row.second);
    } else {
        answer(row.first, row.second);
    }
    const auto inBox
        = [](const QString& entered) { return entered.isEmpty() ? QStringLiteral("?") : entered; };
    // Makes sure the odd characters really arrived, and that they replaced the "?", before the
    // rejection is judged; otherwise a row could pass or fail on another text than its own.
    ASSERT_EQ(Formesercizio->firstOperandBox()->text(), inBox(row.first));
    ASSERT_EQ(Formesercizio->secondOperandBox()->text(), inBox(row.second));
    go();
    // Stops here if there is no box, as boxes[0] is read below.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, row.kind);
    EXPECT_EQ(boxes[0].caption, Application->Title());
    EXPECT_EQ(boxes[0].shown, row.shown);
    EXPECT_FALSE(Formrisultato->isVisible());
    EXPECT_EQ(Formesercizio->firstOperandBox()->text(), inBox(row.first))
        << "the boxes keep what was typed";
    EXPECT_EQ(Formesercizio->secondOperandBox()->text(), inBox(row.second));

    // No sign is chosen again: the same exercise must accept new numbers over the rejected ones.
    answer("4", "3");
    go();
    EXPECT_TRUE(Formrisultato->isVisible()) << "the windows stay usable after the box";
}

using Kind = toolkit::TMessageDialog::Kind;
// Joined on as a QChar, since a string literal turned into a QString would end at its first NUL.
const QChar nul(0);
const QChar nulPicture(0x2400);
const QChar rightToLeftOverride(0x202E);
// The two isolates work as a pair: text direction set between them has no effect on what follows
// the closing one.
const QChar isolate(0x2068);
const QChar endOfIsolate(0x2069);

// Two rows traced: 7, NUL, abc in the first box is shown as 7, the picture of NUL and abc, between
// isolates and quotes; "<b>a&b</b>" in the second keeps its tags but loses the "&", giving
// "<b>ab</b>".
INSTANTIATE_TEST_SUITE_P(Texts,
    ARejectedAnswer,
    testing::Values(Rejection { "letters_in_the_second_box",
                        "5",
                        "abc",
                        Entry::typed,
                        Kind::Message,
                        QString(" ") + isolate + "abc" + endOfIsolate + "  non è un numero!" },
        Rejection { "question_mark_left_in_the_second_box",
            "5",
            "",
            Entry::typed,
            Kind::Message,
            QString(" ") + isolate + "?" + endOfIsolate + "  non è un numero!" },
        Rejection { "markup_and_accelerators_in_the_second_box",
            "5",
            "<b>a&b</b>",
            Entry::typed,
            Kind::Message,
            QString(" ") + isolate + "<b>ab</b>" + endOfIsolate + "  non è un numero!" },
        Rejection { "question_mark_left_in_the_first_box",
            "",
            "3",
            Entry::typed,
            Kind::Error,
            QString("'") + isolate + "?" + endOfIsolate + "' is not a valid integer value." },
        Rejection { "nul_in_the_first_box",
            QString("7") + nul + "abc",
            "1",
            Entry::pasted,
            Kind::Error,
            QString("'") + isolate + "7" + nulPicture + "abc" + endOfIsolate
                + "' is not a valid integer value." },
        Rejection { "nul_in_the_second_box",
            "1",
            QString("2") + nul,
            Entry::pasted,
            Kind::Message,
            QString(" ") + isolate + "2" + nulPicture + endOfIsolate + "  non è un numero!" },
        Rejection { "right_to_left_override_in_the_second_box",
            "1",
            rightToLeftOverride + QString("abc"),
            Entry::pasted,
            Kind::Message,
            QString(" ") + isolate + rightToLeftOverride + "abc" + endOfIsolate
                + "  non è un numero!" },
        Rejection { "right_to_left_override_in_the_first_box",
            rightToLeftOverride + QString("abc"),
            "1",
            Entry::pasted,
            Kind::Error,
            QString("'") + isolate + rightToLeftOverride + "abc" + endOfIsolate
                + "' is not a valid integer value." }),
    RowName {});

TEST_F(ExerciseWindow, AnAcceptedAnswerShowsTheResultWindowActive)
{
    choose('+');
    // The target is not looked at: the result window has to come whether or not 1 and 2 add up to
    // it.
    answer("1", "2");
    go();
    EXPECT_TRUE(Formrisultato->isVisible());
    EXPECT_EQ(Application->ActiveForm(), Formrisultato);
    EXPECT_TRUE(waitActive(Formrisultato));
    EXPECT_TRUE(waitFocus(Formrisultato->Button1));
}

TEST_F(ExerciseWindow, TabOrderFromTheFirstBox)
{
    choose('+');
    ASSERT_TRUE(waitFocus(Formesercizio->firstOperandBox()));
    std::vector<QWidget*> seen;
    // Five steps make the full round, the last one back in the first box. Other tests count their
    // Tabs by this order, so a new stop between the boxes would upset them too.
    for (int i = 0; i < 5; ++i) {
        press(Qt::Key_Tab);
        seen.push_back(QApplication::focusWidget());
    }
    const std::vector<QWidget*> expected { Formesercizio->Btn1,
        Formesercizio->secondOperandBox(),
        Formesercizio->Button1,
        Formesercizio->Button2,
        Formesercizio->firstOperandBox() };
    EXPECT_EQ(seen, expected);
}

// Valido hands the text to the rules' reading, whose own table is in
// number_test: these are the texts on which a Valido that read the text
// its own way, with Qt's toInt() or QChar::isDigit(), or that passed it on
// cut short at a NUL, would answer otherwise.
struct ValidoCase {
    const char* name;
    QString text;
    bool whole;
};

class Valido : public ExerciseWindow, public testing::WithParamInterface<ValidoCase> { };

TEST_P(Valido, ReadsTheTextAsTheRulesDo)
{
    EXPECT_EQ(Formesercizio->Valido(GetParam().text), GetParam().whole);
}

// Where the readings part: toInt() would refuse "$1F" and take "7 ", the reverse of what is
// expected here. Cut at its NUL, the sixth text would be a plain "7" and pass.
INSTANTIATE_TEST_SUITE_P(Texts,
    Valido,
    testing::Values(ValidoCase { "dollar_hex_which_toint_refuses", "$1F", true },
        ValidoCase { "spaces_then_hex_which_toint_refuses", "  0x1F", true },
        ValidoCase { "sign_before_hex", "-$1F", false },
        ValidoCase { "trailing_space_which_toint_trims", "7 ", false },
        ValidoCase { "question_mark", "?", false },
        ValidoCase { "nul_after_a_digit", QString("7") + QChar(0) + "abc", false },
        ValidoCase { "arabic_indic_digit_which_isdigit_takes", QString(QChar(0x0663)), false }),
    RowName {});

TEST_F(ExerciseWindow, AProposito)
{
    choose('+');
    click(Formesercizio->Btn1);
    EXPECT_TRUE(Formabout->isVisible());
    EXPECT_EQ(Application->ActiveForm(), Formabout);
}

TEST_F(ExerciseWindow, EsciEndsTheProgram)
{
    EXPECT_EQ(testsupport::runUntilExit([] { click(Formesercizio->Button1); }), 0);
}

TEST_F(ExerciseWindow, SpaceOrEnterAtStartUpPressesEsci)
{
    for (Qt::Key key : { Qt::Key_Space, Qt::Key_Return }) {
        // The first key has ended the program once, so the window is shown anew and the focus
        // awaited before the second key.
        Formesercizio->Show();
        ASSERT_TRUE(waitFocus(Formesercizio->Button1));
        EXPECT_EQ(testsupport::runUntilExit([key] { press(key); }), 0) << key;
    }
}

TEST_F(ExerciseWindow, ClosingItEndsTheProgramWhateverIsOpen)
{
    choose('+');
    answer("1", "1");
    go();
    click(Formesercizio->Btn1);
    // Without both windows open the test would show nothing: Qt by default quits when the last
    // window closes, and here two others are still up.
    ASSERT_TRUE(Formrisultato->isVisible() && Formabout->isVisible());
    EXPECT_EQ(testsupport::runUntilExit([] { Formesercizio->close(); }), 0);
}

TEST_F(ExerciseWindow, ResizingMovesNothingAndScrollsWhenSmall)
{
    const QPoint vai = Formesercizio->goButton()->pos();
    Formesercizio->resize(300, 200);
    // The scroll bars may come only once the resize has been handled, hence the wait; the vertical
    // one is then checked at once.
    EXPECT_TRUE(waitFor([] { return Formesercizio->horizontalScrollBar()->isVisible(); }));
    EXPECT_TRUE(Formesercizio->verticalScrollBar()->isVisible());
    // The position is relative to the button's parent, so it tells whether the button was moved
    // within that, not where it is on the screen.
    EXPECT_EQ(Formesercizio->goButton()->pos(), vai);
    Formesercizio->resize(800, 600);
    EXPECT_TRUE(waitFor([] { return !Formesercizio->horizontalScrollBar()->isVisible(); }));
}

} // namespace
