// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit.h"

#include "control.h"

#include <QFocusEvent>

namespace toolkit {

TEdit::TEdit(QWidget* parent)
    : QLineEdit(parent)
{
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

} // namespace toolkit
