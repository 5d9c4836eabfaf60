// SPDX-License-Identifier: GPL-3.0-or-later
// The faces installed in place of the layouts' Windows faces take the room
// the layouts gave the originals, and no text outgrows its control; the
// faces fontconfig falls back to draw what those lack.
#include "laid_out.h"
#include "program.h"

#include <support/row_name.h>
#include <support/signs.h>

#include <toolkit/control.h>
#include <toolkit/layout.h>
#include <toolkit/text.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

using namespace testinput;

QWidget* formNamed(const QString& name)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == name)
            return widget;
    return nullptr;
}

template <class T> T* controlOf(const QString& form, const QString& control)
{
    QWidget* window = formNamed(form);
    return window ? window->findChild<T*>(control) : nullptr;
}

// A label whose text comes from the layout and stays until the child acts:
// its laid-out size is the measure of the face the layout was drawn in.
class FixedText : public ProgramTest, public testing::WithParamInterface<LaidOutControl> {
protected:
    const toolkit::TLabel* label() const
    {
        return controlOf<toolkit::TLabel>(GetParam().form, GetParam().control);
    }
};

TEST_P(FixedText, TakesTheRoomItWasLaidOutIn)
{
    const LaidOutControl& row = GetParam();
    const auto* label = this->label();
    ASSERT_NE(label, nullptr);
    ASSERT_EQ(label->caption(), row.text);
    const QSize drawn = label->size();
    const int widthOff = std::abs(drawn.width() - row.bounds.width());
    EXPECT_LE(widthOff * 100, row.bounds.width() * 5)
        << "drawn " << drawn.width() << " px wide, laid out " << row.bounds.width();
    EXPECT_LE(std::abs(drawn.height() - row.bounds.height()), 2)
        << "drawn " << drawn.height() << " px high, laid out " << row.bounds.height();
}

// A stand-in's size factor was measured on the stand-in: drawn in any
// other face, the text takes the layout's own height. Run also where
// fontconfig has no Comic Neue.
TEST_P(FixedText, HasItsSizeFactorOnlyInTheFaceItWasMeasuredOn)
{
    const auto* label = this->label();
    ASSERT_NE(label, nullptr);
    ASSERT_GT(GetParam().fontHeight, 0);
    // Qt names the foundry after the family where two foundries have it.
    const QString drawn = QFontInfo(label->font()).family().section(QStringLiteral(" ["), 0, 0);
    if (drawn.compare(label->font().family(), Qt::CaseInsensitive) != 0) {
        EXPECT_EQ(label->font().pixelSize(), GetParam().fontHeight)
            << "drawn in " << drawn.toStdString() << " in place of "
            << label->font().family().toStdString();
    }
}

// Every label of every window that has a text before the child acts.
INSTANTIATE_TEST_SUITE_P(Layouts,
    FixedText,
    testing::ValuesIn(laidOutControls([](const LaidOutControl& control) {
        return control.kind == "TLabel" && !control.text.isEmpty();
    })),
    RowName {});

// Where a line edit draws its text: it clips to this.
QRect textArea(const QLineEdit* box)
{
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->rect();
    option.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
    option.state |= QStyle::State_Sunken;
    return box->style()
        ->subElementRect(QStyle::SE_LineEditContents, &option, box)
        .marginsRemoved(box->textMargins());
}

// The smallest rectangle holding every pixel of `area` nearer `ink` than
// `paper`.
QRect inkIn(const QImage& image, QRect area, QColor ink, QColor paper)
{
    auto distance = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green())
            + std::abs(a.blue() - b.blue());
    };
    QRect found;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (distance(pixel, ink) < distance(pixel, paper))
                found |= QRect(x, y, 1, 1);
        }
    return found;
}

using OperandBoxes = ProgramTest;

TEST_F(OperandBoxes, TheirTextFitsInsideTheBox)
{
    // The widest number a child types for a target: of either operand,
    // under any sign, where the other is a target too.
    std::int64_t widest = 0;
    for (const exercise::Sign* sign : exercise::signs)
        widest = std::max(widest, exercise::testing::largestOperand(*sign));
    const QString largest = QString::number(widest);
    choose('+');
    ASSERT_TRUE(waitFocus(Formesercizio->firstOperandBox()));
    type(largest);
    ASSERT_EQ(Formesercizio->firstOperandBox()->text(), largest);
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    ASSERT_TRUE(waitFocus(Formesercizio->secondOperandBox()));
    type(largest);
    ASSERT_EQ(Formesercizio->secondOperandBox()->text(), largest);
    for (toolkit::TEdit* box :
        { Formesercizio->firstOperandBox(), Formesercizio->secondOperandBox() }) {
        SCOPED_TRACE(box->objectName().toStdString() + " showing " + box->text().toStdString());
        const QRect area = textArea(box);
        const QFontMetrics metrics(box->font());
        EXPECT_LE(metrics.height(), area.height()) << "a whole line in the box's text area";
        EXPECT_LE(metrics.horizontalAdvance(box->text()), area.width());
        // What shows: the yellow text (and the caret) clear of the edges it
        // is clipped at; clipped, it would run up to them.
        const QRect ink = inkIn(
            box->grab().toImage(), area, QColor(Qt::yellow), box->palette().color(QPalette::Base));
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_TRUE(area.adjusted(1, 1, -1, -1).contains(ink))
            << "ink " << ink.width() << " x " << ink.height() << " at " << ink.x() << "," << ink.y()
            << ", text area " << area.width() << " x " << area.height() << " at " << area.x() << ","
            << area.y();
    }
}

using ResultNumbers = ProgramTest;

// The left number ends before the "e" begins, and the right one begins
// after it ends.
TEST_F(ResultNumbers, TheLargestTypedStandClearOfTheJoiningWord)
{
    const QString minuend
        = QString::number(exercise::testing::largestOperand(exercise::subtraction));
    const QString subtrahend = QString::number(exercise::largestTarget);
    nextTarget(exercise::largestTarget);
    choose(exercise::subtraction);
    answer(minuend, subtrahend);
    go();
    ASSERT_TRUE(waitActive(Formrisultato));
    ASSERT_EQ(Formrisultato->Label5->caption(), minuend);
    ASSERT_EQ(Formrisultato->Label2->caption(), subtrahend);
    const QRect joiningWord = Formrisultato->Label6->geometry();
    EXPECT_LT(Formrisultato->Label5->geometry().right(), joiningWord.left());
    EXPECT_GT(Formrisultato->Label2->geometry().left(), joiningWord.right());
}

// Its caption, and its glyph, inside the button's contents.
void expectFits(const QPushButton* button)
{
    SCOPED_TRACE(
        toolkit::nameAndRole(button).toStdString() + " saying " + button->text().toStdString());
    QStyleOptionButton option;
    option.initFrom(button);
    option.rect = button->rect();
    const QRect contents
        = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    const QFontMetrics metrics(button->font());
    const QString shown = toolkit::withoutAccelerator(button->text());
    int width = metrics.horizontalAdvance(shown);
    if (!button->icon().isNull())
        width += button->iconSize().width() + 4;
    EXPECT_LE(width, contents.width()) << "contents " << contents.width() << " px wide";
    EXPECT_LE(metrics.tightBoundingRect(shown).height(), contents.height())
        << "contents " << contents.height() << " px high";
}

class ButtonCaptions : public ProgramTest, public testing::WithParamInterface<LaidOutControl> { };

TEST_P(ButtonCaptions, FitTheButton)
{
    const LaidOutControl& row = GetParam();
    const auto* button = controlOf<QPushButton>(row.form, row.control);
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->text(), row.text);
    expectFits(button);
}

// Every button of every window, with the caption it is made with.
INSTANTIATE_TEST_SUITE_P(Windows,
    ButtonCaptions,
    testing::ValuesIn(laidOutControls([](const LaidOutControl& control) {
        return control.kind == "TButton" || control.kind == "TSpeedButton"
            || control.kind == "TBitBtn";
    })),
    RowName {});

// A control character pasted into a box shows as its picture where the
// program shows the text back. None of the layouts' faces has the
// pictures; fontconfig falls back to one the package depends on. With none
// there, every picture is drawn as the missing-glyph box, the one drawn for
// a character that no face has. Run also where fontconfig has no face with
// the pictures, there to fail.
enum class Place { resultNumber, messageBox, errorBox };

struct PicturePlace {
    const char* name;
    Place place;
};

class ControlPictures : public ProgramTest, public testing::WithParamInterface<PicturePlace> {
protected:
    // The place as it draws "7" and `c`, pasted by the child.
    QImage drawn(QChar c)
    {
        const QString pasted = QString(u'7') + c;
        switch (GetParam().place) {
        case Place::resultNumber:
            return leftNumberShowing(pasted);
        case Place::messageBox:
            return boxTextAfterVai(Formesercizio->secondOperandBox(), pasted);
        case Place::errorBox:
            return boxTextAfterVai(Formesercizio->firstOperandBox(), pasted);
        }
        return {};
    }

private:
    static void replaceText(toolkit::TEdit* box, const QString& text)
    {
        click(box);
        press(Qt::Key_A, Qt::ControlModifier);
        paste(text);
    }

    void chooseOnce()
    {
        if (!Formesercizio->goButton()->isVisible())
            choose('+');
    }

    // The result window shows the boxes as they are each time it comes up.
    QImage leftNumberShowing(const QString& pasted)
    {
        if (!Formrisultato->isVisible()) {
            // A wrong answer keeps the boxes for the next try.
            nextTarget(0);
            choose('+');
            answer("1", "2");
            go();
        }
        replaceText(Formesercizio->firstOperandBox(), pasted);
        if (!activateAndWait(Formrisultato))
            return {};
        const QString shown = toolkit::withControlPictures(pasted);
        if (!waitFor([&] { return Formrisultato->Label5->caption() == shown; }))
            return {};
        return Formrisultato->Label5->grab().toImage();
    }

    // The text of the box that VAI brings, with `pasted` in `box` and a
    // number in the other.
    QImage boxTextAfterVai(toolkit::TEdit* box, const QString& pasted)
    {
        chooseOnce();
        replaceText(Formesercizio->firstOperandBox(), QStringLiteral("1"));
        replaceText(Formesercizio->secondOperandBox(), QStringLiteral("1"));
        replaceText(box, pasted);
        QImage text;
        testsupport::BoxHookScope look([&](toolkit::TMessageDialog& opened) {
            if (auto* shown = opened.findChild<QWidget*>(QStringLiteral("Text")))
                text = shown->grab().toImage();
        });
        go();
        return text;
    }
};

TEST_P(ControlPictures, AreEachDrawnAsItselfNotAsTheMissingGlyphBox)
{
    // Unassigned: no face maps it.
    const QImage missing = drawn(QChar(0x0378));
    ASSERT_FALSE(missing.isNull());
    const std::pair<const char*, QChar> controls[]
        = { { "NUL", QChar(0x00) }, { "SOH", QChar(0x01) }, { "ESC", QChar(0x1B) } };
    std::vector<std::pair<const char*, QImage>> pictures;
    for (const auto& [name, c] : controls) {
        const QImage picture = drawn(c);
        ASSERT_FALSE(picture.isNull()) << name;
        EXPECT_TRUE(picture != missing) << name << " drawn as the missing-glyph box";
        for (const auto& [before, itsPicture] : pictures)
            EXPECT_TRUE(picture != itsPicture) << name << " drawn as " << before << " is";
        pictures.emplace_back(name, picture);
    }
}

INSTANTIATE_TEST_SUITE_P(Places,
    ControlPictures,
    testing::Values(PicturePlace { "result_window_number", Place::resultNumber },
        PicturePlace { "message_box", Place::messageBox },
        PicturePlace { "error_box", Place::errorBox }),
    RowName {});

// The result window's button says whichever caption a verdict gives.
TEST_F(ProgramTest, TheResultButtonFitsEachVerdictsCaption)
{
    for (const exercise::Sign* sign : exercise::signs) {
        for (const bool right : { true, false }) {
            nextTarget(7);
            const auto [a, b] = exercise::testing::operandsGiving(*sign, right ? 7 : 8);
            choose(*sign);
            answer(QString::number(a), QString::number(b));
            go();
            ASSERT_TRUE(waitActive(Formrisultato));
            expectFits(Formrisultato->Button1);
            click(Formrisultato->Button1);
            ASSERT_TRUE(waitActive(Formesercizio));
        }
    }
}

using AboutMemo = ProgramTest;

// The text boxes are made in the exercise window's font; the menu Qt opens
// on one stays in the desktop's, as every menu of the desktop is.
TEST_F(ProgramTest, TheMenuOfATextBoxIsInTheDesktopsFont)
{
    choose('+');
    testsupport::lookAtContextMenu(Formesercizio->firstOperandBox(),
        [](QMenu& menu) { EXPECT_EQ(menu.font(), Application->systemFont()); });
}

// So is every box, its text and its button, as every box of the desktop is.
TEST_F(ProgramTest, TheBoxesAreInTheDesktopsFont)
{
    const struct {
        const char* box;
        const char* first;
        const char* second;
    } answers[] = { { "MessageBox", "3", "?" }, { "ErrorBox", "?", "3" } };
    for (const auto& typed : answers) {
        SCOPED_TRACE(typed.box);
        QStringList seen;
        const QString desktops = Application->systemFont().toString();
        const testsupport::BoxHookScope look([&seen, &desktops](toolkit::TMessageDialog& box) {
            seen << box.objectName();
            EXPECT_EQ(box.font().toString(), desktops);
            for (const char* part : { "Text", "OK" })
                EXPECT_EQ(
                    box.findChild<QWidget*>(QString::fromLatin1(part))->font().toString(), desktops)
                    << part;
        });
        choose('+');
        answer(QString::fromLatin1(typed.first), QString::fromLatin1(typed.second));
        go();
        EXPECT_EQ(seen, QStringList { QString::fromLatin1(typed.box) });
    }
}

TEST_F(AboutMemo, ShowsItsFourLinesWhole)
{
    Formabout->Show();
    ASSERT_TRUE(waitActive(Formabout));
    const toolkit::TMemo* memo = Formabout->Memo1;
    int lines = 0;
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
        lines += block.layout()->lineCount();
    EXPECT_EQ(lines, 4) << "no line wraps";
    QTextCursor end(memo->document());
    end.movePosition(QTextCursor::End);
    EXPECT_LE(memo->cursorRect(end).bottom(), memo->viewport()->rect().bottom())
        << "the last line above the memo's lower edge";
}

} // namespace
