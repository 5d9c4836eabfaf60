// SPDX-License-Identifier: GPL-3.0-or-later
// The text boxes and the memo as the child types and pastes into them: up to
// their length and no further, and Alt chords typing nothing.
#include "test_form.h"

#include <support/input.h>
#include <support/row_name.h>

#include <toolkit/application.h>

#include <QAccessible>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace testinput;
using toolkit::TEdit;
using toolkit::TMemo;

// Puts text into a single-line edit and a memo by keys, clipboard, menu, drop, input method and
// accessibility calls, and checks what arrives, what is refused and what undo gives back.
// `TextBox` hides the differences between the two widgets, so that one test body serves both. The
// fixture creates the application, then a form with its memo shown; `focusBox` then gives a box
// the focus before any key is sent. In the insertion tests each `Insertion` row picks a box and a
// way, and `insert` carries it out.
enum class Box { Edit, Memo };

// A box of either kind, read and driven the same way.
class TextBox {
public:
    // Both pointers are filled in whatever the kind, but the spy listens to the chosen box alone,
    // and counts refusals from this moment on.
    TextBox(Box kind, TestForm& form)
        : kind_(kind)
        , edit_(form.Edit1)
        , memo_(form.Memo1)
        , refusals_(kind == Box::Edit
                  ? std::make_unique<QSignalSpy>(form.Edit1, &TEdit::textRefused)
                  : std::make_unique<QSignalSpy>(form.Memo1, &TMemo::textRefused))
    {
    }

    // The cast gives both branches one type: a `TEdit*` and a `TMemo*` have no common pointer type
    // for the conditional to settle on.
    QWidget* widget() const { return kind_ == Box::Edit ? static_cast<QWidget*>(edit_) : memo_; }
    // Where drops land.
    QWidget* dropTarget() const { return kind_ == Box::Edit ? widget() : memo_->viewport(); }
    int maxLength() const { return kind_ == Box::Edit ? TEdit::maxLength : TMemo::maxLength; }
    QString text() const { return kind_ == Box::Edit ? edit_->text() : memo_->toPlainText(); }
    qsizetype refusals() const { return refusals_->size(); }
    // The keys that take the caret to either end of the whole text.
    Qt::KeyboardModifiers wholeText() const
    {
        // Home and End alone span the whole text of a one-line edit, but in a memo they stop at
        // the ends of the current line.
        return kind_ == Box::Edit ? Qt::NoModifier : Qt::ControlModifier;
    }

    // The program's text, the caret after it; Qt forgets what came before.
    void setText(const QString& text)
    {
        if (kind_ == Box::Edit) {
            edit_->setText(text);
        } else {
            memo_->setPlainText(text);
            // `setPlainText` leaves the caret at the start, while a line edit's `setText` leaves
            // it at the end, so the memo's has to be moved.
            memo_->moveCursor(QTextCursor::End);
        }
    }

private:
    Box kind_;
    TEdit* edit_;
    TMemo* memo_;
    std::unique_ptr<QSignalSpy> refusals_;
};

class TextBoxTest : public testing::Test {
protected:
    // Declared before the form pointer and built with the fixture, so the application exists by
    // the time SetUp() creates a form.
    std::unique_ptr<toolkit::TApplication> app = std::make_unique<toolkit::TApplication>();
    TestForm* A = nullptr;

    void SetUp() override
    {
        Application->CreateForm(A, testFormLayout("A", { 100, 100, 320, 240 }));
        // The memo's row in the form's table hides it, and a hidden widget cannot take the focus.
        A->Memo1->show();
        A->Show();
        // A failed assertion here keeps the test body from running, so no keys are sent to a
        // window that is not active.
        ASSERT_TRUE(waitActive(A));
    }

    std::unique_ptr<TextBox> focusBox(Box kind)
    {
        auto box = std::make_unique<TextBox>(kind, *A);
        // The edit selects its text when focused from the keyboard or by the program, but not by
        // mouse. With this reason nothing is selected that the next key would replace.
        box->widget()->setFocus(Qt::MouseFocusReason);
        // EXPECT rather than ASSERT, because a fatal assertion can only stand in a function
        // returning void.
        EXPECT_TRUE(waitFocus(box->widget()));
        return box;
    }
};

enum class Way {
    CtrlV,
    Menu,
    Drop,
    InputMethod,
    // A screen reader's or a dictation tool's edits: text put in at the
    // caret, or the whole text set.
    ReaderInsert,
    ReaderValue,
};

// One row of the insertion tests; `name` labels the row.
struct Insertion {
    const char* name;
    Box box;
    Way way;
};

// Brings `text` into the focused box as the row does, and checks that a
// drop is accepted only when the text `fits`.
void insert(const Insertion& row, TextBox& box, const QString& text, bool fits)
{
    switch (row.way) {
    case Way::CtrlV:
        paste(text);
        break;
    case Way::Menu:
        QGuiApplication::clipboard()->setText(text);
        // The action is found by the start of its text, since a line edit's menu appends the
        // shortcut to it after a tab.
        useContextMenu(box.widget(), [](QMenu& menu) {
            for (QAction* action : menu.actions())
                if (action->text().startsWith("&Incolla"))
                    action->trigger();
            menu.close();
        });
        break;
    case Way::Drop: {
        // From another program, which deletes what it moved once the drop
        // is accepted.
        QMimeData data;
        data.setText(text);
        QWidget* target = box.dropTarget();
        // The drop lands at the middle of the widget, which need not be where the caret is.
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        // A drop comes after an enter and a move, as in a real drag. `sendEvent` delivers each one
        // before it returns, so the result can be read at once.
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        EXPECT_EQ(drop.isAccepted(), fits) << "the source of a move deletes what it moved";
        break;
    }
    case Way::InputMethod: {
        QInputMethodEvent commit;
        // Only a commit string and no preedit text: the input method hands over finished text in
        // one event.
        commit.setCommitString(text);
        QApplication::sendEvent(box.widget(), &commit);
        break;
    }
    case Way::ReaderInsert: {
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(box.widget());
        reader->editableTextInterface()->insertText(
            reader->textInterface()->cursorPosition(), text);
        break;
    }
    case Way::ReaderValue:
        // This sets the whole value, so the old text is passed along with the new and the box has
        // to measure the total.
        QAccessible::queryAccessibleInterface(box.widget())
            ->setText(QAccessible::Value, box.text() + text);
        break;
    }
}

class TextBoxInsertion : public TextBoxTest, public testing::WithParamInterface<Insertion> { };

TEST_P(TextBoxInsertion, ThatDoesNotFitIsRefusedWholeAndUndoStillWorks)
{
    const Insertion& row = GetParam();
    const auto box = focusBox(row.box);
    // The program's text is 10 short of the limit, and the pasted "x" leaves 9 code units free.
    // The refused text is 8 sevens and an emoji of 2 units, 10 in all; the accepted one is 7 and
    // 2, exactly 9.
    const int room = 9;
    const QString program(box->maxLength() - room - 1, u'1');
    box->setText(program);
    // A change of the child's own, away from where the rest comes in: Qt
    // undoes neighbouring insertions together.
    press(Qt::Key_Home, box->wholeText());
    paste("x");
    const QString before = box->text();
    ASSERT_EQ(before, u'x' + program);

    // One code unit too many, at the end the second half of a surrogate pair.
    press(Qt::Key_End, box->wholeText());
    // Cutting the text at the limit would keep the 8 sevens and half of the emoji, a broken
    // character. Hence it is refused as a whole.
    insert(row, *box, QString(room - 1, u'7') + QStringLiteral("😀"), false);
    EXPECT_EQ(box->text(), before) << "nothing of it comes in";
    EXPECT_EQ(box->refusals(), 1) << "with a beep";
    // The refusal must leave no step of its own in the undo history, or this key would undo
    // nothing visible and "x" would stay.
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->text(), program) << "undo takes back the last change that came in";
    press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(box->text(), before) << "and redo brings it back";

    const QString fits = QString(room - 2, u'7') + QStringLiteral("😀");
    press(Qt::Key_End, box->wholeText());
    insert(row, *box, fits, true);
    const QString full = box->text();
    EXPECT_EQ(full.size(), box->maxLength());
    // Looks for the text anywhere, because a drop goes in at its own position and not necessarily
    // at the end.
    EXPECT_TRUE(full.contains(fits)) << "what fits comes in whole";
    EXPECT_EQ(box->refusals(), 1);
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->text(), before);
    // Ctrl+Shift+Z must redo just as Ctrl+Y did above.
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(box->text(), full);
}

// All twelve pairings of the two boxes with the six ways.
INSTANTIATE_TEST_SUITE_P(Ways,
    TextBoxInsertion,
    testing::Values(Insertion { "edit_paste_key", Box::Edit, Way::CtrlV },
        Insertion { "edit_paste_menu", Box::Edit, Way::Menu },
        Insertion { "edit_drop", Box::Edit, Way::Drop },
        Insertion { "edit_input_method", Box::Edit, Way::InputMethod },
        Insertion { "memo_paste_key", Box::Memo, Way::CtrlV },
        Insertion { "memo_paste_menu", Box::Memo, Way::Menu },
        Insertion { "memo_drop", Box::Memo, Way::Drop },
        Insertion { "memo_input_method", Box::Memo, Way::InputMethod },
        Insertion { "edit_reader_insert", Box::Edit, Way::ReaderInsert },
        Insertion { "edit_reader_value", Box::Edit, Way::ReaderValue },
        Insertion { "memo_reader_insert", Box::Memo, Way::ReaderInsert },
        Insertion { "memo_reader_value", Box::Memo, Way::ReaderValue }),
    RowName {});

class OwnUndoStep : public TextBoxTest, public testing::WithParamInterface<Insertion> { };

// Qt may merge neighbouring insertions into one undo step. Were "34" merged with the typed "12",
// the first undo would empty the box instead of leaving "12".
TEST_P(OwnUndoStep, UndoTakesBackWhatCameInAndNotTheKeysTypedBefore)
{
    const Insertion& row = GetParam();
    const auto box = focusBox(row.box);
    box->setText("");
    type("12");
    insert(row, *box, "34", true);
    EXPECT_EQ(box->text(), "1234");
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->text(), "12");

    // Into a box just emptied: the emptying is a step of its own.
    press(Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_Delete);
    insert(row, *box, "5", true);
    EXPECT_EQ(box->text(), "5");
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->text(), "");
    // The second undo takes back the deletion alone, so the history runs from "5" to "" to "12".
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->text(), "12");
}

INSTANTIATE_TEST_SUITE_P(Ways,
    OwnUndoStep,
    testing::Values(Insertion { "edit_paste_key", Box::Edit, Way::CtrlV },
        Insertion { "edit_paste_menu", Box::Edit, Way::Menu },
        Insertion { "edit_reader_insert", Box::Edit, Way::ReaderInsert },
        Insertion { "memo_reader_insert", Box::Memo, Way::ReaderInsert }),
    RowName {});

class EitherBox : public TextBoxTest, public testing::WithParamInterface<Box> { };

// The parameter is a bare enum without a `name` field, so the test names are made here.
std::string boxName(const testing::TestParamInfo<Box>& row)
{
    return row.param == Box::Edit ? "edit" : "memo";
}

TEST_P(EitherBox, AKeyIntoAFullBoxBeepsAndChangesNothing)
{
    const auto box = focusBox(GetParam());
    const QString full(box->maxLength(), u'9');
    box->setText(full);
    type("8");
    press(Qt::Key_Home, box->wholeText());
    type("8");
    // Return would add a line to the memo, and so a character, which makes a third refusal there.
    // In the edit it inserts nothing and is not pressed.
    if (GetParam() == Box::Memo)
        press(Qt::Key_Return);
    EXPECT_EQ(box->text(), full);
    EXPECT_EQ(box->refusals(), GetParam() == Box::Memo ? 3 : 2);

    // A key in place of the selection fits.
    press(Qt::Key_Right, Qt::ShiftModifier);
    type("8");
    EXPECT_EQ(box->text(), u'8' + full.mid(1));
}

TEST_P(EitherBox, APasteInPlaceOfTheSelectionFitsWhenTheResultDoes)
{
    const auto box = focusBox(GetParam());
    const QString full(box->maxLength(), u'9');
    box->setText(full);
    press(Qt::Key_A, Qt::ControlModifier);
    // 1 << 20 is 1,048,576 characters. The whole text is selected, so the paste is measured
    // against an empty box and still does not fit.
    paste(QString(1 << 20, u'6'));
    EXPECT_EQ(box->text(), full);
    EXPECT_EQ(box->refusals(), 1) << "a megabyte, past Qt's own cap, refused with one beep";

    const QString other(box->maxLength(), u'6');
    paste(other);
    EXPECT_EQ(box->text(), other) << "the selection stays after a refusal, and is replaced";
    EXPECT_EQ(box->refusals(), 1);
}

// `types` tells whether the character is to reach the box when `key` is pressed with `held` down.
struct Chord {
    const char* name;
    char key;
    Qt::KeyboardModifiers held;
    bool types;
};

// Keys as X11 gives them: a text for each, whatever is held.
constexpr Chord chords[] = {
    { "alt_letter", 'c', Qt::AltModifier, false },
    { "alt_digit", '5', Qt::AltModifier, false },
    { "alt_shift_letter", 'X', Qt::AltModifier | Qt::ShiftModifier, false },
    { "altgr_as_ctrl_alt", '@', Qt::ControlModifier | Qt::AltModifier, true },
    { "altgr_as_group_switch", '#', Qt::GroupSwitchModifier, true },
    { "plain", '[', Qt::NoModifier, true },
};

TEST_P(EitherBox, AltChordsTypeNothingAndAltGrTypes)
{
    const auto box = focusBox(GetParam());
    box->setText("");
    for (const Chord& chord : chords) {
        // The key goes to the window instead of straight to the box. The "c" row is also the
        // accelerator of BitBtn1, which is hidden here.
        QTest::keyClick(windowOf(box->widget()), chord.key, chord.held);
        EXPECT_EQ(box->text(), chord.types ? QString(QChar(chord.key)) : QString()) << chord.name;
        // Emptied after each row, so that a character typed by one chord does not show up in the
        // check of the next.
        box->setText("");
    }
    // The accelerator of a visible button still presses it.
    press(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(A->button2Clicks, 1);
    EXPECT_EQ(box->text(), "");
}

INSTANTIATE_TEST_SUITE_P(Boxes, EitherBox, testing::Values(Box::Edit, Box::Memo), boxName);

TEST_F(TextBoxTest, AWindowsLineEndIsOneCharacterOfTheMemo)
{
    const auto box = focusBox(Box::Memo);
    // Three characters are free and the paste holds four code units. It fits only because "\r\n"
    // is counted after it has become a single "\n".
    box->setText(QString(TMemo::maxLength - 3, u'1'));
    paste("a\r\nb");
    EXPECT_EQ(box->text(), QString(TMemo::maxLength - 3, u'1') + "a\nb");
    EXPECT_EQ(box->refusals(), 0);
}

} // namespace
