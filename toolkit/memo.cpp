// SPDX-License-Identifier: GPL-3.0-or-later
#include "memo.h"

#include "control.h"

#include <QApplication>
#include <QMimeData>
#include <QTextBlock>

#include <algorithm>

namespace toolkit {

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
    // Every way text comes in (keys, input methods, pastes, drops, the
    // program) goes through the document.
    connect(document(), &QTextDocument::contentsChange, this, [this](int position, int, int added) {
        keepWithinMaxLength(position, added);
    });
}

void TMemo::keepWithinMaxLength(int position, int added)
{
    // The document counts one more character than the text holds: the end
    // of its last paragraph.
    const int excess = document()->characterCount() - 1 - maxLength;
    if (trimming_ || excess <= 0 || added <= 0)
        return;
    trimming_ = true;
    QTextCursor cursor(document());
    cursor.joinPreviousEditBlock();
    const int end = std::min(position + added, document()->characterCount() - 1);
    cursor.setPosition(end - std::min(excess, added));
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.endEditBlock();
    trimming_ = false;
    QApplication::beep();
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

void TMemo::insertFromMimeData(const QMimeData* source)
{
    if (!canInsertFromMimeData(source))
        return;
    const QString text = source->text();
    if (!text.isEmpty())
        insertPlainText(text);
}

} // namespace toolkit
