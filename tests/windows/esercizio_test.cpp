// SPDX-License-Identifier: GPL-3.0-or-later
#include "program.h"

#include <support/row_name.h>

#include <QClipboard>
#include <QScrollBar>

#include <set>

namespace {

using namespace testinput;

std::set<QString> visibleControls(QWidget* form)
{
    std::set<QString> names;
    for (auto* child : form->findChildren<QWidget*>(QString(), Qt::FindChildrenRecursively))
        if (child->parentWidget() && child->parentWidget()->objectName() == u"ClientArea"
            && child->isVisible())
            names.insert(child->objectName());
    return names;
}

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

const std::set<QString> exerciseOpen(const QString& prompt)
{
    auto names = atStartUp;
    names.insert({ prompt,
        "Label7",
        "Label8",
        "Label9",
        "Edit1",
        "Edit2",
        "SpeedButton7",
        "Btn1",
        "Image2" });
    return names;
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

struct SignOpening {
    const char* name;
    char sign;
    toolkit::TLabel* TFormesercizio::*prompt;
    const char* promptText;
    // The other sign, and the prompt it swaps this one for.
    char other;
    toolkit::TLabel* TFormesercizio::*otherPrompt;
    friend std::ostream& operator<<(std::ostream& os, const SignOpening& row)
    {
        return os << row.name;
    }
};

class ASignOpensItsExercise : public ExerciseWindow,
                              public testing::WithParamInterface<SignOpening> { };

TEST_P(ASignOpensItsExercise, WithItsPromptAndTheFirstBoxReady)
{
    const auto& row = GetParam();
    const int target = choose(row.sign);
    const toolkit::TLabel* prompt = Formesercizio->*row.prompt;
    EXPECT_EQ(visibleControls(Formesercizio), exerciseOpen(prompt->objectName()));
    EXPECT_EQ(prompt->caption(), row.promptText);
    EXPECT_EQ(Formesercizio->Label7->caption(), QString(row.sign));
    EXPECT_GE(target, 0);
    EXPECT_LE(target, exercise::largestTarget);
    EXPECT_EQ(Formesercizio->Label8->caption(), QString::number(target))
        << "no sign, no leading zeros";
    EXPECT_EQ(Formesercizio->Edit1->text(), "?");
    ASSERT_TRUE(waitFocus(Formesercizio->Edit2));
    EXPECT_EQ(Formesercizio->Edit2->selectedText(), "?");
    type("7");
    EXPECT_EQ(Formesercizio->Edit2->text(), "7") << "a digit replaces the ?";

    choose(row.other);
    EXPECT_EQ(visibleControls(Formesercizio),
        exerciseOpen((Formesercizio->*row.otherPrompt)->objectName()))
        << "the signs swap prompts";
}

INSTANTIATE_TEST_SUITE_P(Signs,
    ASignOpensItsExercise,
    testing::Values(SignOpening { "plus",
                        '+',
                        &TFormesercizio::Label5,
                        "quali sono gli addendi?",
                        '-',
                        &TFormesercizio::Label4 },
        SignOpening { "minus",
            '-',
            &TFormesercizio::Label4,
            "scrivi il minuendo e il sottraendo",
            '+',
            &TFormesercizio::Label5 }),
    RowName {});

TEST_F(ExerciseWindow, ChoosingAgainResetsTheBoxes)
{
    choose('+');
    answer("20", "3");
    choose('+');
    EXPECT_EQ(Formesercizio->Edit2->text(), "?");
    EXPECT_EQ(Formesercizio->Edit1->text(), "?");
}

struct SignAgain {
    const char* name;
    char first;
    char again;
    // Tabs from the first box to the one that has the focus at the second sign.
    int tabs;
    friend std::ostream& operator<<(std::ostream& os, const SignAgain& row)
    {
        return os << row.name;
    }
};

class ChoosingASignAgain : public ExerciseWindow, public testing::WithParamInterface<SignAgain> { };

TEST_P(ChoosingASignAgain, SelectsTheQuestionMarkInTheFirstBox)
{
    const auto& row = GetParam();
    choose(row.first);
    ASSERT_TRUE(waitFocus(Formesercizio->Edit2));
    for (int i = 0; i < row.tabs; ++i)
        press(Qt::Key_Tab);
    type("5");
    choose(row.again);
    ASSERT_TRUE(waitFocus(Formesercizio->Edit2));
    EXPECT_EQ(Formesercizio->Edit2->selectedText(), "?");
    type("7");
    EXPECT_EQ(Formesercizio->Edit2->text(), "7");
    EXPECT_EQ(Formesercizio->Edit1->text(), "?");
}

INSTANTIATE_TEST_SUITE_P(Signs,
    ChoosingASignAgain,
    testing::Values(SignAgain { "plus_plus_from_first_box", '+', '+', 0 },
        SignAgain { "plus_minus_from_first_box", '+', '-', 0 },
        SignAgain { "minus_plus_from_first_box", '-', '+', 0 },
        SignAgain { "minus_minus_from_first_box", '-', '-', 0 },
        SignAgain { "plus_plus_from_second_box", '+', '+', 2 },
        SignAgain { "plus_minus_from_second_box", '+', '-', 2 },
        SignAgain { "minus_plus_from_second_box", '-', '+', 2 },
        SignAgain { "minus_minus_from_second_box", '-', '-', 2 }),
    RowName {});

TEST_F(ExerciseWindow, ASignAfterRiprovaSelectsTheQuestionMarkInTheFirstBox)
{
    choose('+');
    answer("100", "1");
    press(Qt::Key_Backtab);
    press(Qt::Key_Backtab);
    go();
    ASSERT_TRUE(waitFocus(Formrisultato->Button1));
    press(Qt::Key_Return);
    ASSERT_TRUE(waitFocus(Formesercizio->Edit2)) << "RIPROVA gives the focus back to the box";
    choose('-');
    EXPECT_EQ(Formesercizio->Edit2->selectedText(), "?");
    type("7");
    EXPECT_EQ(Formesercizio->Edit2->text(), "7");
}

TEST_F(ExerciseWindow, CancellaBeforeASignChangesNothing)
{
    click(Formesercizio->Button2);
    EXPECT_EQ(visibleControls(Formesercizio), atStartUp);
    EXPECT_EQ(Formesercizio->Label8->caption(), "0");
}

TEST_F(ExerciseWindow, CancellaAfterMinusKeepsItsPromptAndPicture)
{
    choose('-');
    answer("9", "2");
    click(Formesercizio->Button2);
    auto expected = atStartUp;
    expected.insert({ "Label4", "Image2", "Btn1" });
    EXPECT_EQ(visibleControls(Formesercizio), expected);
    EXPECT_EQ(Formesercizio->Edit2->text(), "?");
    EXPECT_EQ(Formesercizio->Edit1->text(), "?");
    EXPECT_EQ(Formesercizio->Label8->caption(), "0");
}

// Keys bring no NUL and no direction override: those come with a paste.
enum class Entry { typed, pasted };

// What the child typed or pasted into the two boxes, and the box that
// rejects it. An empty text leaves the box's "?" as it was.
struct Rejection {
    const char* name;
    QString first;
    QString second;
    Entry entry;
    toolkit::TMessageDialog::Kind kind;
    QString shown;
    friend std::ostream& operator<<(std::ostream& os, const Rejection& row)
    {
        return os << row.name;
    }
};

class ARejectedAnswer : public ExerciseWindow, public testing::WithParamInterface<Rejection> {
protected:
    static void paste(const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        press(Qt::Key_V, Qt::ControlModifier);
    }
};

// The typed text whole, NUL and all, and isolated, so that a right-to-left
// override in it cannot turn our words around; markup shown as typed, its
// "&" as a label shows it.
TEST_P(ARejectedAnswer, BringsItsBoxWithTheTextAsTypedAndLeavesTheWindowsUsable)
{
    const auto& row = GetParam();
    choose('+');
    ASSERT_TRUE(waitFocus(Formesercizio->Edit2));
    if (row.entry == Entry::pasted) {
        paste(row.first);
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        paste(row.second);
    } else {
        answer(row.first, row.second);
    }
    const auto inBox
        = [](const QString& entered) { return entered.isEmpty() ? QStringLiteral("?") : entered; };
    ASSERT_EQ(Formesercizio->Edit2->text(), inBox(row.first));
    ASSERT_EQ(Formesercizio->Edit1->text(), inBox(row.second));
    go();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, row.kind);
    EXPECT_EQ(boxes[0].caption, Application->Title());
    EXPECT_EQ(boxes[0].shown, row.shown);
    EXPECT_FALSE(Formrisultato->isVisible());
    EXPECT_EQ(Formesercizio->Edit2->text(), inBox(row.first)) << "the boxes keep what was typed";
    EXPECT_EQ(Formesercizio->Edit1->text(), inBox(row.second));

    answer("4", "3");
    go();
    EXPECT_TRUE(Formrisultato->isVisible()) << "the windows stay usable after the box";
}

using Kind = toolkit::TMessageDialog::Kind;
const QChar nul(0);
const QChar rightToLeftOverride(0x202E);
const QChar isolate(0x2068);
const QChar endOfIsolate(0x2069);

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
            QString("'") + isolate + "7" + nul + "abc" + endOfIsolate
                + "' is not a valid integer value." },
        Rejection { "nul_in_the_second_box",
            "1",
            QString("2") + nul,
            Entry::pasted,
            Kind::Message,
            QString(" ") + isolate + "2" + nul + endOfIsolate + "  non è un numero!" },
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
    ASSERT_TRUE(waitFocus(Formesercizio->Edit2));
    std::vector<QWidget*> seen;
    for (int i = 0; i < 5; ++i) {
        press(Qt::Key_Tab);
        seen.push_back(QApplication::focusWidget());
    }
    const std::vector<QWidget*> expected { Formesercizio->Btn1,
        Formesercizio->Edit1,
        Formesercizio->Button1,
        Formesercizio->Button2,
        Formesercizio->Edit2 };
    EXPECT_EQ(seen, expected);
}

TEST_F(ExerciseWindow, ValidoTellsWholeNumbers)
{
    EXPECT_FALSE(Formesercizio->Valido("-$1F"));
    EXPECT_TRUE(Formesercizio->Valido("  0x1F"));
    EXPECT_FALSE(Formesercizio->Valido("7 "));
    EXPECT_FALSE(Formesercizio->Valido("?"));
}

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
    ASSERT_TRUE(Formrisultato->isVisible() && Formabout->isVisible());
    EXPECT_EQ(testsupport::runUntilExit([] { Formesercizio->close(); }), 0);
}

TEST_F(ExerciseWindow, ResizingMovesNothingAndScrollsWhenSmall)
{
    const QPoint vai = Formesercizio->SpeedButton7->pos();
    Formesercizio->resize(300, 200);
    EXPECT_TRUE(waitFor([] { return Formesercizio->horizontalScrollBar()->isVisible(); }));
    EXPECT_TRUE(Formesercizio->verticalScrollBar()->isVisible());
    EXPECT_EQ(Formesercizio->SpeedButton7->pos(), vai);
    Formesercizio->resize(800, 600);
    EXPECT_TRUE(waitFor([] { return !Formesercizio->horizontalScrollBar()->isVisible(); }));
}

} // namespace
