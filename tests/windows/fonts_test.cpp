// SPDX-License-Identifier: GPL-3.0-or-later
// The faces installed in place of the layouts' Windows faces take the room
// the layouts gave the originals, and no text outgrows its control.
#include "program.h"

#include <support/row_name.h>

#include <toolkit/control.h>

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

#include <cstdlib>

namespace {

using namespace testinput;

QWidget* formNamed(const char* name)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QString::fromUtf8(name))
            return widget;
    return nullptr;
}

template <class T> T* controlOf(const char* form, const char* control)
{
    QWidget* window = formNamed(form);
    return window ? window->findChild<T*>(QString::fromUtf8(control)) : nullptr;
}

// A label whose text comes from the layout and stays until the child acts,
// with the size it was laid out at: the measure of the face the layout was
// drawn in; and the height of that face in the layout.
struct FixedLabel {
    const char* name;
    const char* form;
    const char* control;
    const char* text;
    QSize laidOut;
    int fontHeight;
};

class FixedText : public ProgramTest, public testing::WithParamInterface<FixedLabel> {
protected:
    const toolkit::TLabel* label() const
    {
        return controlOf<toolkit::TLabel>(GetParam().form, GetParam().control);
    }
};

TEST_P(FixedText, TakesTheRoomItWasLaidOutIn)
{
    const FixedLabel& row = GetParam();
    const auto* label = this->label();
    ASSERT_NE(label, nullptr);
    ASSERT_EQ(label->caption(), QString::fromUtf8(row.text));
    const QSize drawn = label->size();
    const int widthOff = std::abs(drawn.width() - row.laidOut.width());
    EXPECT_LE(widthOff * 100, row.laidOut.width() * 5)
        << "drawn " << drawn.width() << " px wide, laid out " << row.laidOut.width();
    EXPECT_LE(std::abs(drawn.height() - row.laidOut.height()), 2)
        << "drawn " << drawn.height() << " px high, laid out " << row.laidOut.height();
}

// A stand-in's size factor was measured on the stand-in: drawn in any
// other face, the text takes the layout's own height. Run also where
// fontconfig has no Comic Neue.
TEST_P(FixedText, HasItsSizeFactorOnlyInTheFaceItWasMeasuredOn)
{
    const auto* label = this->label();
    ASSERT_NE(label, nullptr);
    // Qt names the foundry after the family where two foundries have it.
    const QString drawn = QFontInfo(label->font()).family().section(QStringLiteral(" ["), 0, 0);
    if (drawn.compare(label->font().family(), Qt::CaseInsensitive) != 0) {
        EXPECT_EQ(label->font().pixelSize(), GetParam().fontHeight)
            << "drawn in " << drawn.toStdString() << " in place of "
            << label->font().family().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts,
    FixedText,
    testing::Values(
        FixedLabel { "addition", "Formesercizio", "Label1", "Addizione", { 62, 19 }, 13 },
        FixedLabel { "subtraction", "Formesercizio", "Label2", "Sottrazione", { 73, 19 }, 13 },
        FixedLabel { "heading", "Formesercizio", "Label3", "Scegli il segno", { 150, 24 }, 19 },
        FixedLabel { "addends_prompt",
            "Formesercizio",
            "Label5",
            "quali sono gli addendi?",
            { 230, 24 },
            19 },
        FixedLabel { "subtraction_prompt",
            "Formesercizio",
            "Label4",
            "scrivi il minuendo e il sottraendo",
            { 314, 24 },
            19 },
        FixedLabel { "equals_sign", "Formesercizio", "Label9", "=", { 21, 37 }, 32 },
        FixedLabel { "target_at_start", "Formesercizio", "Label8", "0", { 20, 37 }, 32 },
        FixedLabel { "joining_word", "Formrisultato", "Label6", "e", { 19, 37 }, 32 }),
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
    // A number as wide as the largest target.
    const QString largest = QString::number(exercise::largestTarget);
    choose('+');
    ASSERT_TRUE(waitFocus(Formesercizio->firstOperandBox()));
    type(largest);
    ASSERT_EQ(Formesercizio->firstOperandBox()->text(), largest);
    ASSERT_EQ(Formesercizio->secondOperandBox()->text(), "?");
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

struct Caption {
    const char* name;
    const char* form;
    const char* control;
    const char* text;
};

class ButtonCaptions : public ProgramTest, public testing::WithParamInterface<Caption> { };

// Its caption, and its glyph, inside the button's contents.
TEST_P(ButtonCaptions, FitTheButton)
{
    const Caption& row = GetParam();
    auto* button = controlOf<QPushButton>(row.form, row.control);
    ASSERT_NE(button, nullptr);
    // The result window's button shows whichever caption the verdict gives.
    button->setText(QString::fromUtf8(row.text));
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

INSTANTIATE_TEST_SUITE_P(Windows,
    ButtonCaptions,
    testing::Values(Caption { "plus", "Formesercizio", "SpeedButton1", "+" },
        Caption { "minus", "Formesercizio", "SpeedButton2", "-" },
        Caption { "vai", "Formesercizio", "SpeedButton7", "VAI" },
        Caption { "esci", "Formesercizio", "Button1", "ESCI" },
        Caption { "cancella", "Formesercizio", "Button2", "Cancella" },
        Caption { "a_proposito", "Formesercizio", "Btn1", "A proposito" },
        Caption { "result_chiudi", "Formrisultato", "Button1", "CHIUDI" },
        Caption { "result_esci", "Formrisultato", "Button1", "ESCI" },
        Caption { "result_riprova", "Formrisultato", "Button1", "RIPROVA" },
        Caption { "about_chiudi", "Formabout", "BitBtn1", "&Chiudi" }),
    RowName {});

using AboutMemo = ProgramTest;

// The text boxes are made in the exercise window's font; the menu Qt opens
// on one stays in the desktop's, as every menu of the desktop is.
TEST_F(ProgramTest, TheMenuOfATextBoxIsInTheDesktopsFont)
{
    choose('+');
    testsupport::lookAtContextMenu(Formesercizio->firstOperandBox(),
        [](QMenu& menu) { EXPECT_EQ(menu.font(), Application->systemFont()); });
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
