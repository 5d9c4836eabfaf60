#include "memo.h"

#include "control.h"

#include <QMimeData>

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
}

void TMemo::setLines(const QStringList& lines)
{
    setPlainText(lines.join(u'\n'));
}

QStringList TMemo::lines() const
{
    return toPlainText().split(u'\n');
}

void TMemo::setFontSpec(const TFont& font)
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
