#include "label.h"

#include "control.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace toolkit {

namespace {
constexpr int textFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextExpandTabs;
}

TLabel::TLabel(QWidget* parent)
    : QLabel(parent)
{
    // Plain text: a typed "<b>" or "<img src=...>" is shown, never obeyed.
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);
}

void TLabel::setCaption(const QString& caption)
{
    setText(caption);
    setAccessibleName(withoutAccelerator(caption));
    autoSize();
    update();
}

void TLabel::setFontSpec(const TFont& font)
{
    applyFont(this, font, QPalette::WindowText);
}

void TLabel::setColor(TColor color)
{
    applyColor(this, color, QPalette::Window);
}

QSize TLabel::sizeHint() const
{
    // Advance widths and whole line heights, as the text is laid out when
    // painted. An empty caption still takes the height of a line, as a space
    // would.
    const QString shown = withoutAccelerator(text());
    const QFontMetrics metrics(font());
    const QStringList lines = (shown.isEmpty() ? QStringLiteral(" ") : shown).split(u'\n');
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    return { width, metrics.height() * static_cast<int>(lines.size()) };
}

void TLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), textFlags, text());
}

void TLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        autoSize();
}

void TLabel::autoSize()
{
    resize(sizeHint());
}

} // namespace toolkit
