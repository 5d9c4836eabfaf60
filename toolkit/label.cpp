// SPDX-License-Identifier: GPL-3.0-or-later
#include "label.h"

#include "control.h"
#include "text.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace toolkit {

namespace {

constexpr int textFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextExpandTabs;

// Qt lays out a text in 26.6 fixed point, so past 2^25 px (under a million
// digits of the result window's numbers) its width wraps around to nothing.
// A long line is measured and drawn in pieces short enough to stay far
// from that, and only the pieces in sight are drawn.
constexpr qsizetype pieceLength = 1 << 14;

// The pieces of a caption line, each ending where neither a surrogate pair
// nor an "&" and the character it marks are cut apart.
std::vector<QString> piecesOf(const QString& line)
{
    std::vector<QString> pieces;
    for (qsizetype start = 0; start < line.size();) {
        qsizetype end = std::min(start + pieceLength, line.size());
        if (end < line.size()) {
            if (line[end - 1].isHighSurrogate())
                --end;
            qsizetype marks = 0;
            while (marks < end - start && line[end - 1 - marks] == u'&')
                ++marks;
            if (marks % 2 == 1)
                --end;
        }
        pieces.push_back(line.mid(start, end - start));
        start = end;
    }
    return pieces;
}

qint64 widthOf(const QFontMetrics& metrics, const QString& piece)
{
    return metrics.horizontalAdvance(withoutAccelerator(piece));
}

} // namespace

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
    // Named first: Qt raises a name change of its own for the text of a
    // label without a name, and a reader would hear it twice.
    setAccessibleNameOf(this, withoutAccelerator(caption));
    setText(withControlPictures(caption));
    autoSize();
    update();
}

void TLabel::setTextFont(const TFont& font)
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
    const QFontMetrics metrics(font());
    const QStringList lines = (text().isEmpty() ? QStringLiteral(" ") : text()).split(u'\n');
    qint64 width = 0;
    for (const QString& line : lines) {
        qint64 lineWidth = 0;
        for (const QString& part : piecesOf(line)) {
            lineWidth += widthOf(metrics, part);
            if (lineWidth >= QWIDGETSIZE_MAX)
                break;
        }
        width = std::max(width, lineWidth);
    }
    const qint64 height = qint64 { metrics.height() } * lines.size();
    return { static_cast<int>(std::min<qint64>(width, QWIDGETSIZE_MAX)),
        static_cast<int>(std::min<qint64>(height, QWIDGETSIZE_MAX)) };
}

void TLabel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(font());
    const QRect exposed = event->rect();
    const QStringList lines = text().split(u'\n');
    int top = 0;
    for (const QString& line : lines) {
        if (top > exposed.bottom())
            break;
        qint64 left = 0;
        for (const QString& part : piecesOf(line)) {
            if (left > exposed.right())
                break;
            const qint64 width = widthOf(metrics, part);
            if (left + width >= exposed.left())
                painter.drawText(
                    QRect(
                        static_cast<int>(left), top, static_cast<int>(width) + 1, metrics.height()),
                    textFlags,
                    part);
            left += width;
        }
        top += metrics.height();
    }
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
