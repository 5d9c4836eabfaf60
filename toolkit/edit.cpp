// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit.h"

#include "control.h"
#include "text.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

namespace toolkit {

TEdit::TEdit(QWidget* parent)
    : QLineEdit(parent)
    , TextLimit(maxLength)
{
    // Every way the user brings text in is weighed before Qt takes it; Qt's
    // own cap stays only for the program's own texts.
    setMaxLength(maxLength);
    setFocusPolicy(Qt::StrongFocus);
}

void TEdit::setTextFont(const TFont& font)
{
    applyFont(this, font, QPalette::Text);
}

void TEdit::setColor(TColor color)
{
    applyColor(this, color, QPalette::Base);
}

void TEdit::focusAndSelectAll()
{
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

void TEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
        selectAll();
        break;
    default:
        // The mouse places the caret; a window coming back to the front
        // leaves the selection as it was.
        break;
    }
}

void TEdit::insertStep(const QString& text)
{
    // Qt's undo joins an insertion to the keys typed before it unless the
    // caret moved in between, or a selection goes; an empty box is cleared
    // for the same mark.
    if (!hasSelectedText()) {
        const int at = cursorPosition();
        if (QLineEdit::text().isEmpty()) {
            clear();
        } else {
            setCursorPosition(at > 0 ? at - 1 : at + 1);
            setCursorPosition(at);
        }
    }
    insert(text);
}

// The clipboard is read once: with an owner that never answers, each read
// waits for Qt's timeout, and Qt's own paste would read it again.
void TEdit::pasteFrom(QClipboard::Mode mode)
{
    const QString text = textOf(QGuiApplication::clipboard()->mimeData(mode));
    // As Qt's paste, an empty clipboard still takes the selection away.
    if ((!text.isEmpty() || hasSelectedText()) && takes(selectionLength(), text))
        insertStep(text);
}

void TEdit::keyPressEvent(QKeyEvent* event)
{
    if (isAltChord(*event)) {
        event->ignore();
        return;
    }
    if (!isReadOnly() && event->matches(QKeySequence::Paste)) {
        // Ctrl+Shift+Insert pastes the X selection.
        const bool selection = QGuiApplication::clipboard()->supportsSelection()
            && event->key() == Qt::Key_Insert
            && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
        pasteFrom(selection ? QClipboard::Selection : QClipboard::Clipboard);
        event->accept();
        return;
    }
    if (!isReadOnly() && typedLength(*event) > 0 && !takes(selectionLength(), event->text())) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = event->commitString();
    if (!commit.isEmpty() && !isReadOnly()
        && !takes(selectionLength() + event->replacementLength(), commit)) {
        // The composition still ends, with nothing committed.
        QInputMethodEvent rest(event->preeditString(), event->attributes());
        QLineEdit::inputMethodEvent(&rest);
        event->accept();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void TEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // The middle button pastes the X selection where the press put the
    // caret, in place of nothing, as Qt's own does.
    if (event->button() == Qt::MiddleButton && !isReadOnly()
        && QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        pasteFrom(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TEdit::dropEvent(QDropEvent* event)
{
    // Refused before Qt accepts the drop, or the source of a move would
    // delete its text. A drop replaces nothing.
    if (!isReadOnly() && !takes(0, event->mimeData()->text())) {
        QDragLeaveEvent leave;
        dragLeaveEvent(&leave);
        event->ignore();
        return;
    }
    QLineEdit::dropEvent(event);
}

void TEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu's paste, weighed like any other.
    const QString pasteText = QLineEdit::tr("&Paste");
    for (QAction* action : menu->actions()) {
        if (!action->text().startsWith(pasteText))
            continue;
        disconnect(action, nullptr, this, nullptr);
        connect(action, &QAction::triggered, this, [this] { pasteFrom(QClipboard::Clipboard); });
    }
    menu->popup(event->globalPos());
}

} // namespace toolkit
