#include "memo.h"

#include "control.h"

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

} // namespace toolkit
