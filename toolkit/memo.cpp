// SPDX-License-Identifier: GPL-3.0-or-later
#include "memo.h"

#include "control.h"
#include "text.h"

#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

namespace toolkit {

TMemo::TMemo(QWidget* parent)
    : QPlainTextEdit(parent)
    , TextLimit(maxLength)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    setFocusPolicy(Qt::StrongFocus);
    setColor(color_);
}

// Every way the user brings text in is weighed before the document
// changes: cutting it down afterwards would be undone and redone with the
// rest, and break both.
qsizetype TMemo::textLength() const
{
    // The document counts one more character than the text holds: the end
    // of its last paragraph.
    return document()->characterCount() - 1;
}

// A Windows line end, two characters, starts one paragraph.
qsizetype TMemo::lengthOf(const QString& text) const
{
    return text.size() - text.count(u"\r\n");
}

qsizetype TMemo::selectedLength() const
{
    const QTextCursor cursor = textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void TMemo::keyPressEvent(QKeyEvent* event)
{
    if (isAltChord(*event)) {
        event->ignore();
        return;
    }
    const bool newLine = event->matches(QKeySequence::InsertParagraphSeparator)
        || event->matches(QKeySequence::InsertLineSeparator);
    if ((newLine || typedLength(*event) > 0) && !isReadOnly()
        && !takes(selectedLength(), newLine ? QStringLiteral("\n") : event->text())) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TMemo::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = event->commitString();
    if (!commit.isEmpty() && !isReadOnly()
        && !takes(selectedLength() + event->replacementLength(), commit)) {
        // The composition still ends, with nothing committed.
        QInputMethodEvent rest(event->preeditString(), event->attributes());
        QPlainTextEdit::inputMethodEvent(&rest);
        event->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void TMemo::dropEvent(QDropEvent* event)
{
    // Refused before Qt accepts the drop: the source of a move would
    // delete its text, and the text would be nowhere. A move within the
    // memo takes the dragged text out first; any other drop replaces
    // nothing.
    const bool within = event->source() == viewport() && event->dropAction() == Qt::MoveAction;
    if (canInsertFromMimeData(event->mimeData()) && !isReadOnly()
        && !takes(within ? selectedLength() : 0, event->mimeData()->text())) {
        QDragLeaveEvent leave;
        dragLeaveEvent(&leave);
        event->ignore();
        return;
    }
    QPlainTextEdit::dropEvent(event);
}

void TMemo::setLines(const QStringList& lines)
{
    setPlainText(lines.join(u'\n'));
}

QStringList TMemo::lines() const
{
    return toPlainText().split(u'\n');
}

void TMemo::setTextFont(const TFont& font)
{
    applyFont(this, font, QPalette::Text);
}

void TMemo::setColor(TColor color)
{
    color_ = color;
    applyColor(this, color, QPalette::Base);
}

// Only text is pasted, and a clipboard that holds none pastes nothing: Qt's
// own paste of an empty X clipboard dereferences a null pointer.
bool TMemo::canInsertFromMimeData(const QMimeData* source) const
{
    return source && source->hasText();
}

// Pastes and drops, from the keyboard, the menu and the mouse.
void TMemo::insertFromMimeData(const QMimeData* source)
{
    const QString text = textOf(source);
    if (!text.isEmpty() && takes(selectedLength(), text))
        insertPlainText(text);
}

} // namespace toolkit
