// SPDX-License-Identifier: GPL-3.0-or-later
// The text of the text boxes and of the memo as a screen reader gets it,
// through the interfaces Qt's AT-SPI bridge reads.
#include "test_form.h"

#include <support/input.h>
#include <support/row_name.h>

#include <toolkit/application.h>
#include <toolkit/control.h>

#include <QAccessible>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <memory>

namespace {

QAccessibleTextInterface* textOf(QWidget* control)
{
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(control);
    return read ? read->textInterface() : nullptr;
}

class TextForReader : public testing::Test {
protected:
    std::unique_ptr<toolkit::TApplication> app = std::make_unique<toolkit::TApplication>();
    TestForm* form = nullptr;

    void SetUp() override
    {
        Application->CreateForm(form, testFormLayout("A", { 100, 100, 320, 240 }));
        form->Memo1->show();
        form->Show();
        ASSERT_TRUE(testinput::waitActive(form));
    }
};

struct TypedText {
    const char* name;
    bool memo;
    QString typed;
    // As the reader gets it: a control character by its picture.
    QString read;
};

class ATypedText : public TextForReader, public testing::WithParamInterface<TypedText> { };

// One character read for each typed, so the reader's offsets and caret are
// the box's; every character in a run of attributes, the last one too, or a
// reader leaves it unsaid.
TEST_P(ATypedText, IsReadWholeOneCharacterForOneEachInARun)
{
    const TypedText& row = GetParam();
    QWidget* box = row.memo ? static_cast<QWidget*>(form->Memo1) : form->Edit1;
    if (row.memo)
        form->Memo1->setPlainText(row.typed);
    else
        form->Edit1->setText(row.typed);
    QAccessibleTextInterface* text = textOf(box);
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->characterCount(), row.typed.size());
    EXPECT_EQ(text->text(0, text->characterCount()), row.read);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Value), row.read);
    for (int i = 0; i < text->characterCount(); ++i) {
        SCOPED_TRACE(i);
        int start = -1;
        int end = -1;
        text->attributes(i, &start, &end);
        EXPECT_LE(start, i);
        EXPECT_GT(end, i);
        EXPECT_EQ(text->textAtOffset(i, QAccessible::CharBoundary, &start, &end), row.read[i]);
        EXPECT_EQ(std::pair(start, end), std::pair(i, i + 1));
        // Where a magnifier shows it: within the box's height, the text
        // being short; a tab may take it past the right edge.
        const QRect drawn = text->characterRect(i);
        const QRect inside(box->mapToGlobal(QPoint(0, 0)), box->size());
        if (row.read[i] != u'\n') {
            EXPECT_FALSE(drawn.isEmpty());
            EXPECT_GE(drawn.top(), inside.top());
            EXPECT_LE(drawn.bottom(), inside.bottom());
            EXPECT_GE(drawn.left(), inside.left());
        }
    }
    text->setCursorPosition(1);
    EXPECT_EQ(text->cursorPosition(), 1);
    text->setSelection(0, 0, text->characterCount());
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(0, text->characterCount()));
}

const QChar nul(0);

INSTANTIATE_TEST_SUITE_P(Texts,
    ATypedText,
    testing::Values(TypedText { "three_letters", false, "abc", "abc" },
        TypedText { "two_digits", false, "25", "25" },
        TypedText { "one_digit", false, "3", "3" },
        TypedText { "question_mark", false, "?", "?" },
        TypedText { "nul_in_a_box", false, QString("7") + nul + "abc", "7\u2400abc" },
        TypedText { "every_kind_of_control",
            false,
            QString("\x01\x1b\x1f\x7f\t") + nul,
            "\u2401\u241b\u241f\u2421\t\u2400" },
        TypedText { "lines_in_the_memo", true, "uno\ndue", "uno\ndue" },
        TypedText { "nul_in_the_memo", true, QString("a") + nul + "\nb", "a\u2400\nb" }),
    RowName {});

// A reader reads the memo a line at a time as it wraps on screen.
TEST_F(TextForReader, TheMemoIsReadInTheLinesItShows)
{
    toolkit::TMemo* memo = form->Memo1;
    memo->setLines({ "tre più quattro fa sette, sette meno quattro fa tre", "a" });
    memo->viewport()->grab();
    QCoreApplication::processEvents();
    // Each paragraph's last line ends with its line feed.
    QStringList shown;
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            shown << block.text().mid(line.textStart(), line.textLength());
            if (i == layout->lineCount() - 1 && block.next().isValid())
                shown.last() += u'\n';
        }
    }
    ASSERT_GT(shown.size(), 2) << "the first line wraps";

    QAccessibleTextInterface* text = textOf(memo);
    ASSERT_NE(text, nullptr);
    QStringList read;
    int start = 0;
    int end = 0;
    for (int at = 0; at < text->characterCount(); at = end) {
        read << text->textAtOffset(at, QAccessible::LineBoundary, &start, &end);
        ASSERT_EQ(start, at);
        ASSERT_GT(end, at);
    }
    EXPECT_EQ(read, shown);
    const int last = text->characterCount() - 1;
    EXPECT_EQ(text->textAfterOffset(0, QAccessible::LineBoundary, &start, &end), shown[1]);
    EXPECT_EQ(text->textBeforeOffset(last, QAccessible::LineBoundary, &start, &end),
        shown[shown.size() - 2]);
}

// Names and captions drawn from someone else's text show a control
// character by its picture, on screen and to a reader alike.
TEST_F(TextForReader, ControlCharactersAreNamedAsDrawn)
{
    form->Label1->setCaption(QString("1") + nul + "\x1b");
    EXPECT_EQ(form->Label1->caption(), "1\u2400\u241b");
    EXPECT_EQ(form->Label1->accessibleName(), "1\u2400\u241b");
    toolkit::setAccessibleDescriptionOf(form->Button1, QString("x") + nul + "y");
    EXPECT_EQ(form->Button1->accessibleDescription(), "x\u2400y");
}

} // namespace
