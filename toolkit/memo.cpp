// SPDX-License-Identifier: GPL-3.0-or-later
#include "memo.h"

#include "control.h"

#include <QApplication>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

namespace toolkit {

namespace {

// The characters `text` adds to the document: a Windows line end, two
// characters, starts one paragraph.
qsizetype documentLength(const QString& text)
{
    return text.size() - text.count(u"\r\n");
}

} // namespace

TMemo::TMemo(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    setFocusPolicy(Qt::StrongFocus);
    setColor(color_);
    connect(this, &TMemo::textRefused, this, [] { QApplication::beep(); });
}

// Every way the user brings text in is weighed before the document
// changes: cutting it down afterwards would be undone and redone with the
// rest, and break both.
bool TMemo::takes(qsizetype removed, qsizetype added)
{
    // The document counts one more character than the text holds: the end
    // of its last paragraph.
    const qsizetype length = document()->characterCount() - 1;
    if (length - removed + added <= maxLength)
        return true;
    emit textRefused();
    return false;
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
    const qsizetype typed = newLine ? 1 : typedLength(*event);
    if (typed > 0 && !isReadOnly() && !takes(selectedLength(), typed)) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TMemo::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = event->commitString();
    if (!commit.isEmpty() && !isReadOnly()
        && !takes(selectedLength() + event->replacementLength(), documentLength(commit))) {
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
        && !takes(within ? selectedLength() : 0, documentLength(event->mimeData()->text()))) {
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
    if (!canInsertFromMimeData(source))
        return;
    const QString text = source->text();
    if (!text.isEmpty() && takes(selectedLength(), documentLength(text)))
        insertPlainText(text);
}

} // namespace toolkit
