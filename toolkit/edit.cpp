// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit.h"

#include "control.h"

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
{
    // Every way the user brings text in is weighed before Qt takes it, and
    // refused whole; Qt's own cap keeps what fits and could split a
    // character, and stays only for the program's own texts.
    setMaxLength(maxLength);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &TEdit::textRefused, this, [] { QApplication::beep(); });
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

bool TEdit::takes(qsizetype removed, qsizetype added)
{
    if (text().size() - removed + added <= maxLength)
        return true;
    emit textRefused();
    return false;
}

bool TEdit::takesPaste(QClipboard::Mode mode, qsizetype removed)
{
    return takes(removed, QGuiApplication::clipboard()->text(mode).size());
}

void TEdit::keyPressEvent(QKeyEvent* event)
{
    if (isAltChord(*event)) {
        event->ignore();
        return;
    }
    if (!isReadOnly()) {
        bool fits = true;
        if (event->matches(QKeySequence::Paste)) {
            // Ctrl+Shift+Insert pastes the X selection.
            const bool selection = QGuiApplication::clipboard()->supportsSelection()
                && event->key() == Qt::Key_Insert
                && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
            fits = takesPaste(
                selection ? QClipboard::Selection : QClipboard::Clipboard, selectionLength());
        } else if (const qsizetype typed = typedLength(*event)) {
            fits = takes(selectionLength(), typed);
        }
        if (!fits) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = event->commitString();
    if (!commit.isEmpty() && !isReadOnly()
        && !takes(selectionLength() + event->replacementLength(), commit.size())) {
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
    // The middle button pastes the X selection in place of nothing: Qt
    // takes the selection away first.
    if (event->button() == Qt::MiddleButton && !isReadOnly()
        && QGuiApplication::clipboard()->supportsSelection()
        && !takesPaste(QClipboard::Selection, 0)) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TEdit::dropEvent(QDropEvent* event)
{
    // Refused before Qt accepts the drop, or the source of a move would
    // delete its text. A drop replaces nothing.
    if (!isReadOnly() && !takes(0, event->mimeData()->text().size())) {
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
        connect(action, &QAction::triggered, this, [this] {
            if (takesPaste(QClipboard::Clipboard, selectionLength()))
                paste();
        });
    }
    menu->popup(event->globalPos());
}

} // namespace toolkit
