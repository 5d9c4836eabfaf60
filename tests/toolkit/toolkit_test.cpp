// SPDX-License-Identifier: GPL-3.0-or-later
#include "test_form.h"

#include <support/boxes.h>
#include <support/event_loop.h>
#include <support/input.h>
#include <support/pixels.h>
#include <support/row_name.h>

#include <toolkit/application.h>
#include <toolkit/boxes.h>
#include <toolkit/control.h>
#include <toolkit/text.h>

#include <QAccessible>
#include <QClipboard>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace {

using namespace testinput;
using toolkit::TMessageDialog;

// Tests the toolkit's forms, controls, message boxes and scaling on live windows. The main fixture
// creates the application and three forms from one layout; A is shown and active when a test
// starts, B and C are still hidden. Handlers on each form count activations, clicks and ticks, and
// the tests compare those counts after driving the form with keys, clicks and window calls. Window
// changes may arrive late, so tests wait for them before going on. Message boxes are read back
// from `boxes`, apart from one test that opens a real one. The density tests build their form
// without this fixture.
class ToolkitTest : public testing::Test {
protected:
    std::unique_ptr<toolkit::TApplication> app = std::make_unique<toolkit::TApplication>();
    TestForm* A = nullptr;
    TestForm* B = nullptr;
    TestForm* C = nullptr;
    testsupport::SeenBoxes boxes;

    void SetUp() override
    {
        // A has to be created first: the first form becomes the main form, the one whose closing
        // ends the program.
        A = create("A", { 100, 100, 320, 240 });
        B = create("B", { 150, 150, 320, 240 });
        C = create("C", { 200, 200, 320, 240 });
        A->Show();
        ASSERT_TRUE(waitActive(A));
    }

    TestForm* create(const char* name, QRect bounds)
    {
        // `CreateForm` fills in the pointer it is given, so the new form is returned through this
        // local.
        TestForm* form = nullptr;
        Application->CreateForm(form, testFormLayout(name, bounds));
        return form;
    }

    static bool activate(TestForm* form)
    {
        // Activation is only a request to the window system, so the result has to be waited for.
        form->activateWindow();
        return waitActive(form);
    }

    static QWidget* focused() { return QApplication::focusWidget(); }
};

TEST_F(ToolkitTest, TheFirstFormIsTheMainForm)
{
    EXPECT_EQ(Application->MainForm(), A);
    EXPECT_TRUE(A->isMainForm());
    EXPECT_FALSE(B->isMainForm());
    EXPECT_FALSE(B->isVisible());
}

TEST_F(ToolkitTest, ActivationRunsWhenTheFocusMovesBetweenForms)
{
    // This one comes from the Show() in SetUp(), and the counts below build on it.
    EXPECT_EQ(A->activations, 1);
    B->Show();
    EXPECT_EQ(B->activations, 1) << "showing activates at once";
    ASSERT_TRUE(waitActive(B));
    EXPECT_EQ(B->activations, 1) << "the window system's own activation is the same one";

    ASSERT_TRUE(activate(A));
    EXPECT_EQ(A->activations, 2);
    B->Show();
    EXPECT_EQ(B->activations, 2)
        << "showing a visible form brings it to the front and activates it";
}

TEST_F(ToolkitTest, ReturningFromAnotherProgramIsNoActivation)
{
    // A plain widget and none of the application's forms, so the focus never passes to another
    // form before A gets it back.
    QWidget other; // stands for another program's window
    other.show();
    other.activateWindow();
    ASSERT_TRUE(waitActive(&other));
    ASSERT_TRUE(activate(A));
    EXPECT_EQ(A->activations, 1);
}

TEST_F(ToolkitTest, ShowingAMinimisedFormRestoresIt)
{
    B->Show();
    B->showMinimized();
    ASSERT_TRUE(waitFor([&] { return B->isMinimized(); }));
    ASSERT_TRUE(activate(A));
    // Taken after A is active again, so that only the activation by the coming Show() is counted.
    const int before = B->activations;
    B->Show();
    EXPECT_TRUE(waitFor([&] { return !B->isMinimized(); }));
    EXPECT_TRUE(waitActive(B));
    EXPECT_EQ(B->activations, before + 1);
}

TEST_F(ToolkitTest, HidingTheActiveFormActivatesTheTopMostOther)
{
    B->Show();
    C->Show();
    // Showing B a second time brings it above C. From the back the order is now A, C, B, so C is
    // next when B goes.
    B->Show();
    ASSERT_EQ(Application->ActiveForm(), B);
    const int before = C->activations;
    B->Close();
    EXPECT_FALSE(B->isVisible());
    EXPECT_EQ(Application->ActiveForm(), C);
    EXPECT_EQ(C->activations, before + 1);
    EXPECT_TRUE(waitActive(C));
    // A is visible as well but lies below C, so it must not be activated even briefly.
    EXPECT_EQ(A->activations, 1);
}

TEST_F(ToolkitTest, ClosingAFormOnlyHidesItAndKeepsItsTextsAndItsWindow)
{
    B->Show();
    B->Edit1->setText("kept");
    // Taken before the first close; a form that was destroyed and rebuilt would come back with
    // another window.
    const WId window = B->winId();
    // The program's own close, and the title bar's close as the window
    // system delivers it.
    for (const auto& close : std::vector<std::function<void()>> {
             [this] { B->Close(); }, [this] { B->windowHandle()->close(); } }) {
        close();
        EXPECT_FALSE(B->isVisible());
        B->Show();
        EXPECT_EQ(B->Edit1->text(), "kept");
        EXPECT_EQ(B->winId(), window) << "one native window for the form's whole life";
    }
}

TEST_F(ToolkitTest, ClosingTheMainFormEndsTheEventLoop)
{
    B->Show();
    // B is still open here, so the loop ends because the main form closed and not because no
    // window was left.
    EXPECT_EQ(testsupport::runUntilExit([this] { A->Close(); }), 0);
}

TEST_F(ToolkitTest, FirstActivationFocusesTheFirstControlInTabOrder)
{
    EXPECT_TRUE(waitFocus(A->Edit1)) << "tab order 0, though created after Button2";
    EXPECT_EQ(A->Edit1->selectedText(), "") << "activation does not select";
}

TEST_F(ToolkitTest, TabFollowsTheTabOrderAndSkipsHiddenControls)
{
    std::vector<QWidget*> seen;
    // From Edit1 at tab order 0, five Tabs pass 1, 2 and 3, wrap to 0 and reach 1 again. BitBtn1
    // and Memo1, at 4 and 5, are hidden and skipped, and the speed button is no stop at all.
    for (int i = 0; i < 5; ++i) {
        press(Qt::Key_Tab);
        seen.push_back(focused());
    }
    const std::vector<QWidget*> expected { A->Edit2, A->Button1, A->Button2, A->Edit1, A->Edit2 };
    EXPECT_EQ(seen, expected);
    press(Qt::Key_Backtab);
    EXPECT_EQ(focused(), A->Edit1);
    // At tab order 4 it is now the last visible stop, since Memo1 at 5 stays hidden.
    A->BitBtn1->show();
    press(Qt::Key_Backtab);
    EXPECT_EQ(focused(), A->BitBtn1) << "backwards from the first wraps to the last visible";
}

TEST_F(ToolkitTest, FocusComesBackToTheLastFocusedControl)
{
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), A->Edit2);
    // Moving the caret clears the selection that arriving by Tab made, so a selection found later
    // can only come from the return.
    A->Edit2->setCursorPosition(1);
    B->Show();
    ASSERT_TRUE(waitActive(B));
    ASSERT_TRUE(activate(A));
    EXPECT_TRUE(waitFocus(A->Edit2));
    EXPECT_EQ(A->Edit2->selectedText(), "") << "coming back selects nothing";

    // Plain hide() and not Close(), which on the main form would end the program.
    A->hide();
    A->Show();
    ASSERT_TRUE(waitActive(A));

    EXPECT_EQ(focused(), A->Edit2) << "also across hide and show";
}

TEST_F(ToolkitTest, AFocusedControlHiddenWhileInactiveIsForgotten)
{
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), A->Edit2);
    B->Show();
    A->Edit2->hide();
    // Visible again before A returns, so a check made on return would find nothing wrong. The form
    // has to forget the control at the moment it is hidden.
    A->Edit2->show();
    B->Close();
    ASSERT_TRUE(waitActive(A));

    EXPECT_EQ(focused(), A->Edit1)
        << "the first visible control in tab order, not the remembered one";
}

TEST_F(ToolkitTest, HidingBeforeTheWindowSystemCatchesUpStillForgets)
{
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), A->Edit2);
    // Show() hands the activation to B at once, while the window system may
    // still count A as active: A's focused control goes all the same.
    B->Show();
    A->Edit2->hide();
    // With Edit2 and Edit1 both hidden, the first visible control in tab order is Button1, at 2.
    A->Edit1->hide();
    B->Close();
    EXPECT_TRUE(waitFocus(A->Button1));
}

TEST_F(ToolkitTest, EditSelectsOnKeyboardAndProgramFocusButNotOnClick)
{
    A->Edit2->setText("12345");
    press(Qt::Key_Tab);
    EXPECT_EQ(A->Edit2->selectedText(), "12345");
    type("7");
    EXPECT_EQ(A->Edit2->text(), "7") << "typing replaces the selection";

    A->Edit1->setText("abc");
    // The focus arrives with a mouse reason, which leaves the text unselected, unlike Tab above
    // and the program's own setFocus below.
    click(A->Edit1);
    EXPECT_EQ(focused(), A->Edit1);
    EXPECT_EQ(A->Edit1->selectedText(), "");

    A->Edit2->setText("xyz");
    A->Edit2->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(A->Edit2->selectedText(), "xyz");
}

TEST_F(ToolkitTest, EnterAndSpacePressTheFocusedButton)
{
    A->Button1->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    // The keypad's Enter is a key of its own in Qt, apart from Return, and has to be handled too.
    press(Qt::Key_Enter, Qt::KeypadModifier);
    press(Qt::Key_Space);
    EXPECT_EQ(A->button1Clicks, 3);
    for (auto held : { Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier })
        press(Qt::Key_Return, held);
    EXPECT_EQ(A->button1Clicks, 3) << "Enter with Shift, Ctrl or Alt presses nothing";
    A->Edit1->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    press(Qt::Key_Escape);
    // The sum is still the 3 clicks from before, so neither Return nor Escape in a text box
    // reached either button.
    EXPECT_EQ(A->button1Clicks + A->button2Clicks, 3) << "no button is a default or cancel button";
}

TEST_F(ToolkitTest, ArrowKeysOnAButtonMoveAlongTheTabOrder)
{
    A->Button1->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Right);
    EXPECT_EQ(focused(), A->Button2);
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), A->Edit1) << "wraps past the last visible control";
    EXPECT_EQ(A->Edit1->selectedText(), "?") << "arriving from the keyboard selects";
    // Each arrow key moves the focus away, so every check starts again from Button1.
    A->Button1->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Left);
    EXPECT_EQ(focused(), A->Edit2);
    A->Button1->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), A->Edit2);
    A->Button1->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Right, Qt::AltModifier);
    // Had the arrow worked, the focus would now be on Button2.
    EXPECT_EQ(focused(), A->Button1) << "not while Alt is held";
}

TEST_F(ToolkitTest, AcceleratorsPressButtonsAtOnce)
{
    press(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(A->button2Clicks, 1) << "Alt+S from a text box";
    EXPECT_EQ(focused(), A->Edit1) << "the focus stays where it was";
    press(Qt::Key_S);
    EXPECT_EQ(A->button2Clicks, 1) << "a plain S is typed into the box";
    // The layout's "?" was not selected on activation, so the letter is added after it instead of
    // replacing it.
    EXPECT_EQ(A->Edit1->text(), "?s");
    A->Button1->setFocus(Qt::TabFocusReason);
    press(Qt::Key_S);
    EXPECT_EQ(A->button2Clicks, 2) << "a plain S while a button has the focus";
}

TEST_F(ToolkitTest, SpeedButtonsNeverTakeTheFocus)
{
    click(A->SpeedButton1);
    EXPECT_EQ(A->speedClicks, 1);
    EXPECT_EQ(focused(), A->Edit1);
}

// Its key as its row gives it: the caption has no "&" to give one.
TEST_F(ToolkitTest, ASpeedButtonsKeyPressesItAtOnceFromAnyControlWhileItIsShown)
{
    const QKeySequence key = A->SpeedButton1->key();
    ASSERT_EQ(key, QKeySequence(Qt::AltModifier | Qt::Key_K));
    press(key);
    EXPECT_EQ(A->speedClicks, 1) << "from a text box, at once: Qt would click a moment later";
    EXPECT_EQ(A->Edit1->text(), "?") << "and typed nothing there";
    EXPECT_EQ(focused(), A->Edit1) << "the focus stays where it was";
    A->Button1->setFocus(Qt::TabFocusReason);
    press(key);
    EXPECT_EQ(A->speedClicks, 2) << "from a button";
    EXPECT_EQ(focused(), A->Button1);

    // An ordinary Qt button drops its shortcut for the one in a new text. Here the key must
    // survive the change, and the "&" must not bring in Alt+X.
    A->SpeedButton1->setCaption("&x");
    press(key);
    EXPECT_EQ(A->speedClicks, 3) << "a new caption keeps the key";
    press(Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(A->speedClicks, 3) << "and gives no key of its own";

    A->SpeedButton1->hide();
    press(key);
    EXPECT_EQ(A->speedClicks, 3) << "not while hidden";
    A->SpeedButton1->show();
    B->Show();
    ASSERT_TRUE(waitActive(B));
    press(key);
    EXPECT_EQ(A->speedClicks, 3) << "not from another form";
    // Both forms have a button with the same key, and only the active form's may answer.
    EXPECT_EQ(B->speedClicks, 1) << "whose own button it presses";
}

// A reader is told the key in the form Qt gives a caption's "&".
TEST_F(ToolkitTest, ASpeedButtonsKeyIsItsKeyBinding)
{
    const auto binding = [](QWidget* button) {
        QAccessibleActionInterface* actions
            = QAccessible::queryAccessibleInterface(button)->actionInterface();
        // An interface without actions gives an empty list, which then fails the comparison
        // instead of crashing the test.
        return actions ? actions->keyBindingsForAction(QAccessibleActionInterface::pressAction())
                       : QStringList();
    };
    EXPECT_EQ(binding(A->Button2), QStringList { "Alt+S" }) << "the caption's \"&Secondo\"";
    EXPECT_EQ(binding(A->SpeedButton1), QStringList { "Alt+K" });
    A->SpeedButton1->setCaption("&x");
    EXPECT_EQ(binding(A->SpeedButton1), QStringList { "Alt+K" });
}

TEST_F(ToolkitTest, CloseKindButtonHidesItsForm)
{
    B->Show();
    // Its row hides it, and it has to be visible to be clicked. B is not the main form, so closing
    // it leaves the program running.
    B->BitBtn1->show();
    click(B->BitBtn1);
    EXPECT_FALSE(B->isVisible());
    EXPECT_EQ(Application->ActiveForm(), A);
}

TEST_F(ToolkitTest, BitBtnGlyphAndItsGreyedTwin)
{
    const QIcon icon = A->BitBtn1->icon();
    EXPECT_EQ(A->BitBtn1->iconSize(), QSize(18, 18));
    // QIcon may return a smaller pixmap than asked for but not an enlarged one, so the size check
    // below is about the picture itself.
    const QImage normal = icon.pixmap(18, 18, QIcon::Normal).toImage();
    const QImage disabled = icon.pixmap(18, 18, QIcon::Disabled).toImage();
    EXPECT_EQ(normal.size(), QSize(18, 18));
    EXPECT_NE(normal, disabled);
}

TEST_F(ToolkitTest, AFailureEndsTheHandlerAndShowsTheErrorBox)
{
    // Makes the click's handler fail. `ranPastFailure` tells whether the code after the failing
    // call was reached.
    A->failNext = true;
    click(A->SpeedButton1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, TMessageDialog::Kind::Error);
    EXPECT_EQ(boxes[0].caption, Application->Title());
    EXPECT_EQ(boxes[0].text, "'x' is not a valid integer value.");
    EXPECT_FALSE(A->ranPastFailure);

    // Cleared by hand, so that the second click goes through to the end of the same handler.
    A->failNext = false;
    click(A->SpeedButton1);
    EXPECT_TRUE(A->ranPastFailure) << "the program goes on";
}

TEST_F(ToolkitTest, MessageBoxShowsAcceleratorsLikeALabel)
{
    // In a message a single "&" is dropped and a doubled one becomes one "&": "a&b && c" is shown
    // as "ab & c".
    ShowMessage("a&b && c");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, TMessageDialog::Kind::Message);
    EXPECT_EQ(boxes[0].caption, Application->Title());
    EXPECT_EQ(boxes[0].shown, "ab & c");
    Application->ShowException("a&b");
    // The "&" stays, and the full stop is added because the message ends in a letter.
    EXPECT_EQ(boxes[1].shown, "a&b.") << "the error box shows the message exactly";
}

TEST_F(ToolkitTest, RealBoxIsModalAndClosesBackOntoTheActiveForm)
{
    // With no hook set, the box really opens instead of being recorded in `boxes`.
    const testsupport::BoxHookScope onScreen { nullptr };
    bool wasModal = false;
    QString caption;
    // Has to be arranged before ShowMessage(), which does not return until the box is closed. The
    // Escape sent from here is what closes it.
    testsupport::answerModalBox([&](QDialog& box) {
        wasModal = box.isModal() && box.windowModality() == Qt::ApplicationModal;
        caption = box.windowTitle();
        press(Qt::Key_Escape);
    });
    ShowMessage("ciao");
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(caption, Application->Title());
    EXPECT_TRUE(waitActive(A));
    EXPECT_EQ(A->activations, 1) << "closing a box is no activation";
}

TEST_F(ToolkitTest, LabelsSizeThemselvesToTheirText)
{
    const QFontMetrics metrics(A->Label1->font());
    EXPECT_EQ(A->Label1->size(), QSize(metrics.horizontalAdvance("Nome"), metrics.height()))
        << "the laid-out 200 x 50 is only a starting size; the & is not measured";
    EXPECT_EQ(A->Label1->pos(), QPoint(16, 16));
    A->Label1->setCaption("Un testo molto più lungo");
    EXPECT_EQ(A->Label1->width(), metrics.horizontalAdvance("Un testo molto più lungo"));
    A->Label1->setCaption("");
    // An empty caption still keeps the width of one space and the height of a line, so the label
    // does not shrink to nothing.
    EXPECT_EQ(A->Label1->size(), QSize(metrics.horizontalAdvance(' '), metrics.height()));
    EXPECT_EQ(A->Label1->pos(), QPoint(16, 16)) << "the top-left corner stays";
}

// A typed text with tabs, line breaks and accelerators, as a result
// window's number label gets it from a box.
struct TypedText {
    const char* name;
    // UTF-16, so that control characters and line separators can be written directly in the rows.
    const char16_t* text;
};

class LabelOfTypedText : public ToolkitTest, public testing::WithParamInterface<TypedText> { };

// The columns of `image` with ink: any pixel not of the paper's colour.
std::vector<bool> inkColumns(const QImage& image, QColor paper)
{
    std::vector<bool> columns(static_cast<std::size_t>(image.width()));
    // The inner loop stops at the first pixel of ink, since one is enough to mark the column.
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height() && !columns[static_cast<std::size_t>(x)]; ++y)
            columns[static_cast<std::size_t>(x)] = image.pixelColor(x, y) != paper;
    return columns;
}

// What the label draws is the box's line, the same characters on one line
// of the same width, accelerators aside; every column of ink that line has
// when Qt lays it out, the label has too. A control character that is no
// tab or line feed stands as its picture in both.
TEST_P(LabelOfTypedText, DrawsTheLineTheBoxShows)
{
    const QString text = QString::fromUtf16(GetParam().text);
    const QString pictured = toolkit::withControlPictures(text);
    // The box is given the text with its control characters already turned into pictures. The
    // label below gets the raw text and has to come to the same line by itself.
    A->Edit1->setText(pictured);
    // Makes sure the edit has not altered the text, or the comparison would be with some other
    // line.
    ASSERT_EQ(A->Edit1->text(), pictured);
    const QString shown = toolkit::withoutAccelerator(A->Edit1->displayText());

    toolkit::TLabel* label = A->Label2;
    label->setCaption(text);
    EXPECT_EQ(label->height(), QFontMetrics(label->font()).height()) << "one line high";
    QTextLayout line(shown, label->font());
    line.beginLayout();
    // No width is set for the line, so the text is never wrapped however long it is.
    line.createLine();
    line.endLayout();
    const qreal width = line.lineAt(0).horizontalAdvance();
    EXPECT_NEAR(label->width(), width, 1.0) << "as wide as the box's line";

    const QColor paper = label->palette().color(QPalette::Window);
    // The 8 px to spare keep ink that reaches past the advance width inside the image.
    QImage expected(static_cast<int>(std::ceil(width)) + 8, label->height(), QImage::Format_RGB32);
    expected.fill(paper);
    {
        // The inner block ends the painter before the image is read for its ink.
        QPainter painter(&expected);
        painter.setPen(label->palette().color(QPalette::WindowText));
        line.draw(&painter, QPointF(0, 0));
    }
    const std::vector<bool> drawn = inkColumns(label->grab().toImage(), paper);
    const std::vector<bool> wanted = inkColumns(expected, paper);
    auto inkNear = [&](std::size_t x) {
        // Allows for glyphs shifted by a pixel: for column 5 it looks at 4, 5 and 6. Column 0
        // starts at 0, because `x` is unsigned and x - 1 would wrap around.
        for (std::size_t at = x == 0 ? 0 : x - 1; at <= x + 1; ++at)
            if (at < drawn.size() && drawn[at])
                return true;
        return false;
    };
    QStringList missing;
    // Checked in one direction only: ink the label has beyond the expected line is not reported.
    for (std::size_t x = 0; x < wanted.size(); ++x)
        if (wanted[x] && !inkNear(x))
            missing << QString::number(x);
    EXPECT_TRUE(missing.isEmpty())
        << "no ink at the line's columns " << missing.join(u' ').toStdString() << " of "
        << label->width() << " px";
}

INSTANTIATE_TEST_SUITE_P(Texts,
    LabelOfTypedText,
    testing::Values(TypedText { "tab", u"1\t2" },
        TypedText { "tabs_to_the_next_stop", u"123\t\t4\t5" },
        TypedText { "line_feed", u"1\n2" },
        TypedText { "carriage_return", u"1\r2" },
        TypedText { "crlf", u"1\r\n2" },
        TypedText { "line_separator", u"1\u20282" },
        TypedText { "paragraph_separator", u"1\u20292" },
        TypedText { "next_line", u"1\u00852" },
        TypedText { "bell", u"1\a2" },
        TypedText { "accelerators_between_tabs", u"&a\t&&b\tc" },
        TypedText { "accelerator_on_a_line_break", u"a&\nb" },
        TypedText { "accelerator_on_a_tab", u"a&\tb" },
        TypedText { "all_mixed", u"&1\t\r\n2\u2028&&3\n\t4" }),
    RowName {});

class VeryLongCaption : public ToolkitTest, public testing::WithParamInterface<int> { };

// Drawn 64 px high, 943,000 digits run past 2^25 px, where Qt's measure of
// a text in one piece wraps around to nothing.
TEST_P(VeryLongCaption, StartsDrawnAsWideAsAWidgetMayBe)
{
    toolkit::TLabel* label = A->Label2;
    // Set before the caption, at the 64 px the lengths below are chosen for: 2^25 is 33,554,432,
    // which 943,000 digits pass at about 35.6 px each.
    label->setTextFont({ "Arial", 64, toolkit::TFontStyle::Bold, toolkit::clBlue });
    label->setCaption(QString(GetParam(), u'7'));
    // QWIDGETSIZE_MAX is the widest Qt lets a widget be, so the label is held there although its
    // text is far longer.
    EXPECT_EQ(label->width(), QWIDGETSIZE_MAX);
    EXPECT_EQ(label->height(), QFontMetrics(label->font()).height());
    EXPECT_TRUE(waitFor([this] { return A->horizontalScrollBar()->isVisible(); }));
    // Only the first 100 px are grabbed; an image of the whole label would be millions of pixels
    // wide.
    const QImage start = label->grab(QRect(0, 0, 100, label->height())).toImage();
    EXPECT_GT(testsupport::pixelsOf(start, QColor(0x0000FF)), 200) << "the first digits are drawn";
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, VeryLongCaption, testing::Values(943000, 2000000), [](const auto& row) {
        return std::to_string(row.param) + "_digits";
    });

TEST_F(ToolkitTest, LabelsShowMarkupAsTyped)
{
    const QString markup = "<b>x</b><img src=\"/etc/passwd\">";
    A->Label1->setCaption(markup);
    EXPECT_EQ(A->Label1->textFormat(), Qt::PlainText);
    // The width is that of the tags written out as characters, which shows that they are neither
    // interpreted nor left out.
    EXPECT_EQ(A->Label1->width(), QFontMetrics(A->Label1->font()).horizontalAdvance(markup));
    EXPECT_EQ(A->Label1->accessibleName(), markup);
}

TEST_F(ToolkitTest, LabelPaintsItsOwnBackgroundOrTheWindowColour)
{
    const QImage own = A->Label2->grab().toImage();
    // The last pixel in the corner lies clear of the text, so it has the background colour: the
    // lime of Label2's own row.
    EXPECT_EQ(own.pixelColor(own.width() - 1, own.height() - 1), QColor(0x00FF00));
    A->Label1->setCaption("x");
    const QImage plain = A->Label1->grab().toImage();
    // Label1 has no colour in its row, so the form's yellow shows.
    EXPECT_EQ(plain.pixelColor(plain.width() - 1, 0), QColor(0xFFFF00));
}

TEST_F(ToolkitTest, ControlsTellScreenReadersWhatTheyShow)
{
    auto* label = QAccessible::queryAccessibleInterface(A->Label1);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->role(), QAccessible::StaticText);
    // The name is what a user reads, without the "&" of the caption.
    EXPECT_EQ(label->text(QAccessible::Name), "Nome");
    auto* button = QAccessible::queryAccessibleInterface(A->Button2);
    EXPECT_EQ(button->role(), QAccessible::Button);
    EXPECT_EQ(button->text(QAccessible::Name), "Secondo");
    A->Edit1->setText("42");
    auto* edit = QAccessible::queryAccessibleInterface(A->Edit1);
    EXPECT_EQ(edit->role(), QAccessible::EditableText);
    EXPECT_EQ(edit->text(QAccessible::Value), "42");
    auto* image = QAccessible::queryAccessibleInterface(A->Image1);
    // An image has no caption to draw; its row's text serves as the description for a screen
    // reader.
    EXPECT_EQ(image->text(QAccessible::Name), "tre rettangoli");
    auto* form = QAccessible::queryAccessibleInterface(A);
    EXPECT_EQ(form->text(QAccessible::Name), "A");
}

TEST_F(ToolkitTest, ScrollBarsExactlyWhileControlsReachPastTheClientArea)
{
    // The visible controls reach to x = 260, where the two buttons end, and to y = 145, where
    // Button2 ends, so 400 x 300 holds them with room for the frame.
    A->resize(400, 300);
    ASSERT_TRUE(waitFor([&] { return A->size() == QSize(400, 300); }));
    EXPECT_FALSE(A->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(A->verticalScrollBar()->isVisible());

    // Now narrower than the 260 px the buttons need, so the horizontal bar has to appear.
    A->resize(150, 300);
    EXPECT_TRUE(waitFor([&] { return A->horizontalScrollBar()->isVisible(); }));
    EXPECT_EQ(A->Button1->pos(), QPoint(200, 80)) << "controls keep their place";

    A->resize(400, 300);
    EXPECT_TRUE(waitFor([&] { return !A->horizontalScrollBar()->isVisible(); }));

    A->Label1->setCaption(QString(80, u'W'));
    EXPECT_TRUE(waitFor([&] { return A->horizontalScrollBar()->isVisible(); }))
        << "a label growing past the edge";
    // The same label is shortened again, so the bar must follow a caption in both directions.
    A->Label1->setCaption("W");
    EXPECT_TRUE(waitFor([&] { return !A->horizontalScrollBar()->isVisible(); }));
    A->Label1->setCaption(QString(80, u'W'));
    A->Label1->hide();
    EXPECT_TRUE(waitFor([&] { return !A->horizontalScrollBar()->isVisible(); }))
        << "hidden controls do not count";
}

TEST_F(ToolkitTest, PicturesAreDrawnAtNaturalSizeAndClipped)
{
    EXPECT_EQ(A->Image1->geometry(), QRect(-16, 70, 40, 40))
        << "a box may start left of the client area";
    const QImage picture(QStringLiteral(":/pictures/picture.png"));
    ASSERT_EQ(picture.size(), QSize(60, 50)) << "larger than the box both ways";
    // The label keeps the whole 60 x 50 picture; only the drawing is cut to the 40 x 40 box.
    EXPECT_EQ(A->Image1->pixmap().size(), picture.size());
    const QImage shown = A->Image1->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(40, 40));
    // Both images are brought to the same format first, so that the comparison is about pixels and
    // not about how they are stored.
    EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32),
        picture.copy(0, 0, 40, 40).convertToFormat(QImage::Format_RGB32))
        << "its top-left corner, neither stretched nor squeezed";
}

TEST_F(ToolkitTest, BevelDrawsItsLinesOnTheEdgesOfItsBox)
{
    const QRect box = A->Bevel1->geometry();
    // The parent is grabbed and not the bevel, so the bevel's geometry can be used directly as
    // pixel positions in the image.
    const QImage drawn = A->Bevel1->parentWidget()->grab().toImage();
    auto at = [&](int x, int y) { return drawn.pixelColor(x, y).name().toStdString(); };
    const std::string light = A->Bevel1->palette().color(QPalette::Light).name().toStdString();
    const std::string dark = A->Bevel1->palette().color(QPalette::Dark).name().toStdString();
    const std::string ground = A->palette().color(QPalette::Window).name().toStdString();
    // Points halfway along each side stay away from the corners, where light and dark lines meet.
    // QRect's right() is the last column inside: 8 + 100 - 1 = 107.
    const int middleX = box.center().x();
    const int middleY = box.center().y();
    EXPECT_EQ(at(box.left(), middleY), light) << "left, on the box's first column";
    EXPECT_EQ(at(middleX, box.top()), light) << "top, on its first row";
    EXPECT_EQ(at(box.right(), middleY), dark) << "right, on its last column";
    EXPECT_EQ(at(middleX, box.bottom()), dark) << "bottom, on its last row";
    EXPECT_EQ(at(box.right() - 1, middleY), ground) << "a line one pixel wide";
    EXPECT_EQ(at(middleX, box.bottom() - 1), ground);
}

TEST_F(ToolkitTest, TimerFiresThroughItsHook)
{
    EXPECT_TRUE(A->Timer1->isEnabled());
    // Runs the handler directly, without waiting for the interval of 60000 in the timer's row.
    A->Timer1->fire();
    EXPECT_EQ(A->ticks, 1);
}

// The texts of the menu a right click opens on `box`, each with its shortcut.
QStringList contextMenuOf(QWidget* box)
{
    QStringList texts;
    // The texts are collected while the menu is open and returned once it has been dealt with.
    testsupport::lookAtContextMenu(box, [&](QMenu& menu) {
        for (const QAction* action : menu.actions())
            if (!action->isSeparator())
                texts << action->text() + u'\t'
                        + action->shortcut().toString(QKeySequence::NativeText);
    });
    return texts;
}

TEST_F(ToolkitTest, TextBoxMenusAreItalian)
{
    A->Memo1->show();
    const QStringList italian { "Ann&ulla\tCtrl+Z",
        "&Rifai\tCtrl+Y",
        "&Taglia\tCtrl+X",
        "&Copia\tCtrl+C",
        "&Incolla\tCtrl+V",
        "Elimina",
        "Seleziona tutto\tCtrl+A" };
    for (QWidget* box : std::initializer_list<QWidget*> { A->Edit1, A->Memo1 }) {
        // Each text arrives with a tab and a shortcut added, which may be empty. "Elimina\t"
        // becomes "Elimina", and "Ann&ulla\tCtrl+Z\t" loses its last tab, so both kinds of box
        // give the same list.
        QStringList texts = contextMenuOf(box);
        // A text box names the shortcut in its action's text, a memo in its shortcut.
        for (QString& text : texts)
            text = text.split(u'\t', Qt::SkipEmptyParts).join(u'\t');
        EXPECT_EQ(texts, italian) << box->objectName().toStdString();
    }
}

TEST_F(ToolkitTest, MemoWrapsWithoutScrollBars)
{
    toolkit::TMemo* memo = A->Memo1;
    EXPECT_EQ(memo->lines(), QStringList({ "uno", "due" }));
    memo->show();
    const QImage blank = memo->viewport()->grab().toImage();
    // Two pixels in from the lower right corner, well away from the two short lines.
    EXPECT_EQ(blank.pixelColor(blank.width() - 2, blank.height() - 2), toolkit::clWindow.toQColor())
        << "a text box's colour where no text is";

    // A line far wider than the memo, and more lines than it has room for.
    memo->setLines({ "tre più quattro fa sette, sette meno quattro fa tre", "a", "b", "c", "d" });
    // The image is not used: grabbing makes the memo lay out and paint its new text, and only then
    // can the wrapped lines be counted.
    memo->viewport()->grab();
    QCoreApplication::processEvents();
    EXPECT_GT(memo->document()->firstBlock().layout()->lineCount(), 1)
        << "the long line wraps at the memo's width";
    EXPECT_FALSE(memo->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(memo->verticalScrollBar()->isVisible()) << "what falls below is cut off";
}

TEST_F(ToolkitTest, MinimisingTheMainFormTakesTheOthersAlong)
{
    B->Show();
    C->Show();
    A->showMinimized();
    // The other forms are hidden, not minimised one by one, and they come back when the main form
    // does.
    ASSERT_TRUE(waitFor([&] { return !B->isVisible() && !C->isVisible(); }));
    A->showNormal();
    EXPECT_TRUE(waitFor([&] { return B->isVisible() && C->isVisible(); }));
    B->showMinimized();
    EXPECT_TRUE(waitFor([&] { return B->isMinimized(); }));
    EXPECT_TRUE(C->isVisible()) << "other forms minimise alone";
}

struct Restore {
    const char* name;
    // The forms by name, shown in this order before the main form is
    // minimised: the last is active.
    const char* shown;
};

class RestoringTheMainForm : public ToolkitTest, public testing::WithParamInterface<Restore> {
protected:
    // Any letter other than A or B gives C, so the rows may use only these three.
    TestForm* named(char name) const { return name == 'A' ? A : name == 'B' ? B : C; }
};

// The offscreen platform activates every window it shows, and reports each
// state change once more later: the stacking, and which forms the restore
// leaves unactivated, are the desktop tests' to check.
TEST_P(RestoringTheMainForm, ActivatesTheFormThatWasActive)
{
    const std::string_view shown = GetParam().shown;
    for (char name : shown)
        named(name)->Show();
    // The last form shown is the active one: A for "BCA", C for "BC", where A has been visible
    // since SetUp().
    TestForm* active = named(shown.back());
    ASSERT_TRUE(waitActive(active));

    A->showMinimized();
    // Lets the pending state reports of the minimising arrive before the restoring starts, so the
    // two do not mix.
    QCoreApplication::processEvents();
    ASSERT_TRUE(waitFor([&] { return !B->isVisible() && !C->isVisible(); }));
    A->showNormal();
    QCoreApplication::processEvents();
    EXPECT_TRUE(waitFor([&] { return B->isVisible() && C->isVisible(); }));
    EXPECT_TRUE(waitActive(active));
    EXPECT_EQ(Application->ActiveForm(), active);
}

INSTANTIATE_TEST_SUITE_P(Stackings,
    RestoringTheMainForm,
    testing::Values(Restore { "main_form_active", "BCA" }, Restore { "another_form_active", "BC" }),
    RowName {});

struct Placement {
    const char* name;
    QRect laidOut;
    QRect expected;
};

class FormPlacement : public ToolkitTest, public testing::WithParamInterface<Placement> { };

// The offscreen screen is 800 x 800.
TEST_P(FormPlacement, WithinTheScreensAvailableArea)
{
    const auto& row = GetParam();
    // The expected places below are worked out for this screen, so any other size has to stop the
    // test here.
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 800, 800));
    TestForm* form = create("D", row.laidOut);
    form->Show();
    // Measures the window with its frame, since it is the whole window that has to fit on the
    // screen.
    EXPECT_TRUE(waitFor([&] { return form->frameGeometry() == row.expected; }))
        << "at " << form->frameGeometry().x() << ", " << form->frameGeometry().y() << " size "
        << form->frameGeometry().width() << " x " << form->frameGeometry().height();
}

// A form is first moved in, then shrunk if it still does not fit. 600 + 320 is past 800, so x
// becomes 800 - 320 = 480, and y becomes 800 - 240 = 560. A form 1000 wide goes to x = 0 and is
// cut to 800, while its y of 200 stays, since 200 + 500 fits.
INSTANTIATE_TEST_SUITE_P(Screens,
    FormPlacement,
    testing::Values(
        Placement { "fits_where_laid_out", { 196, 151, 544, 375 }, { 196, 151, 544, 375 } },
        Placement { "fills_the_screen_exactly", { 0, 0, 800, 800 }, { 0, 0, 800, 800 } },
        Placement { "past_the_right_and_lower_edges_moves_in",
            { 600, 700, 320, 240 },
            { 480, 560, 320, 240 } },
        Placement {
            "past_the_left_and_upper_edges_moves_in", { -50, -20, 320, 240 }, { 0, 0, 320, 240 } },
        Placement { "larger_than_the_screen_moves_then_shrinks",
            { 300, 200, 1000, 500 },
            { 0, 200, 800, 500 } },
        Placement { "taller_too", { 300, 200, 1000, 900 }, { 0, 0, 800, 800 } }),
    RowName {});

struct Title {
    const char* name;
    const char* path;
    const char* title;
};

class TitleFromExecutable : public testing::TestWithParam<Title> { };

TEST_P(TitleFromExecutable, Rule)
{
    // The directory is dropped, the name is cut at its first dot, and the first letter is made
    // upper case and the rest lower. "MYDRILL.EXE" gives "Mydrill"; ".hidden" has nothing before
    // its dot and gives an empty title.
    EXPECT_EQ(toolkit::titleFromExecutable(GetParam().path), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(Names,
    TitleFromExecutable,
    testing::Values(Title { "plain", "/usr/bin/addendi", "Addendi" },
        Title { "upper_case_with_extension", "C:/Giochi/MYDRILL.EXE", "Mydrill" },
        Title { "cut_at_first_dot", "/opt/a.b.c", "A" },
        Title { "mixed_case", "aDDenDI", "Addendi" },
        Title { "empty_name", "/opt/.hidden", "" }),
    RowName {});

struct Ending {
    const char* name;
    const char* message;
    const char* shown;
};

class ErrorBoxText : public testing::TestWithParam<Ending> { };

TEST_P(ErrorBoxText, FullStopRule)
{
    // A full stop is added when the last character sorts after "." in character order. "-" and "'"
    // come before it and are left alone, "/" is the very next one and gets a stop, as do letters,
    // accented ones too. An empty message stays empty.
    EXPECT_EQ(toolkit::errorBoxText(QString::fromUtf8(GetParam().message)),
        QString::fromUtf8(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(Messages,
    ErrorBoxText,
    testing::Values(Ending { "empty", "", "" },
        Ending { "letter", "value", "value." },
        Ending { "full_stop", "end.", "end." },
        Ending { "exclamation_sorts_before", "no!", "no!" },
        Ending { "hyphen_sorts_before", "a-", "a-" },
        Ending { "slash_sorts_after", "a/", "a/." },
        Ending { "quote_sorts_before", "'?'", "'?'" },
        Ending { "accented_letter", "perché", "perché." }),
    RowName {});

class Density : public testing::Test {
protected:
    std::unique_ptr<toolkit::TApplication> app = std::make_unique<toolkit::TApplication>();

    std::unique_ptr<TestForm> formAt(int dpi)
    {
        // The density has to be set before the form is made, since the controls are scaled while
        // it is being built.
        Application->setDensity(dpi);
        // Made directly and not through `CreateForm`, so the test owns the form and destroys it
        // before the fixture's application goes.
        return std::make_unique<TestForm>(testFormLayout("D", { 0, 0, 320, 240 }));
    }
};

TEST_F(Density, At96NothingIsRescaled)
{
    const auto form = formAt(96);
    EXPECT_EQ(form->controlScale(), 1.0);
    // The extra parentheses keep the comma inside the braces from splitting the macro's argument
    // in two.
    EXPECT_EQ(form->font().pixelSize(), (toolkit::TFont { "MS Sans Serif", 11 }.pixelSize()));
    EXPECT_EQ(form->Button1->geometry(), QRect(200, 80, 60, 25));
    EXPECT_EQ(form->Label2->font().pixelSize(), 20);
}

TEST_F(Density, ElsewhereTheWindowFontAndThenTheControlsScale)
{
    const auto form = formAt(144);
    // 11 x 144 / 96 is 16.5, rounded up to 17.
    EXPECT_EQ(form->font().pixelSize(), (toolkit::TFont { "MS Sans Serif", 17 }.pixelSize()))
        << "11 px at 144 / 96";
    // The controls do not scale by 144 / 96 = 1.5 but by the height the window font really has,
    // over the layout's `textHeight` of 13.
    const double factor = QFontMetrics(form->font()).height() / 13.0;
    EXPECT_DOUBLE_EQ(form->controlScale(), factor);
    // Guards the checks below: with a factor of 1 they would pass even if nothing were scaled.
    EXPECT_NE(factor, 1.0);
    // Position and size are rounded one by one, so the right edge may differ by a pixel from the
    // scaled right edge.
    auto round = [&](int v) { return static_cast<int>(std::lround(v * factor)); };
    EXPECT_EQ(form->Button1->geometry(), QRect(round(200), round(80), round(60), round(25)));
    EXPECT_EQ(form->Label2->font().pixelSize(), round(20)) << "own fonts scale by the same factor";
    // Only the position is compared, because a label sets its size from its text.
    EXPECT_EQ(form->Label2->pos(), QPoint(round(16), round(40)));
}

} // namespace
