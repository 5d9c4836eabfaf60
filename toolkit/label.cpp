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

constexpr int textFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextSingleLine;

// Qt lays out a text in 26.6 fixed point, so past 2^25 px (under a million
// digits of the result window's numbers) its width wraps around to nothing.
// A long line is measured and drawn in pieces short enough to stay far
// from that, and only the pieces in sight are drawn.
constexpr qsizetype pieceLength = 1 << 14;

// The line a text box shows for `caption`: a line break or another control
// character as a space, a tab as a tab.
QString shownLine(const QString& caption)
{
    QString line = caption;
    for (QChar& c : line) {
        if ((c.unicode() < 0x20 && c != u'\t') || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator || c == QChar::ObjectReplacementCharacter)
            c = u' ';
    }
    return line;
}

// The pieces of a run of a caption line, each ending where neither a
// surrogate pair nor an "&" and the character it marks are cut apart.
std::vector<QString> piecesOf(QStringView run)
{
    std::vector<QString> pieces;
    for (qsizetype start = 0; start < run.size();) {
        qsizetype end = std::min(start + pieceLength, run.size());
        if (end < run.size()) {
            if (run[end - 1].isHighSurrogate())
                --end;
            qsizetype marks = 0;
            while (marks < end - start && run[end - 1 - marks] == u'&')
                ++marks;
            if (marks % 2 == 1)
                --end;
        }
        pieces.push_back(run.mid(start, end - start).toString());
        start = end;
    }
    return pieces;
}

qint64 widthOf(const QFontMetrics& metrics, const QString& piece)
{
    return metrics.horizontalAdvance(withoutAccelerator(piece));
}

// Lays `line` out as a text box does, a tab reaching to the next tab stop
// after what stands before it, and hands each piece to `place` with its
// left edge and width, until `place` returns false. Returns the width.
template <class Place> qint64 layOut(const QFontMetrics& metrics, const QString& line, Place place)
{
    // Laid out, a tab at the start of a line reaches the first stop; the
    // character alone would be measured as a glyph.
    const qint64 tabStop = std::max(1, metrics.horizontalAdvance(QStringLiteral("\t")));
    qint64 left = 0;
    bool tab = false;
    for (const QStringView run : QStringView(line).tokenize(u'\t')) {
        if (tab)
            left = (left / tabStop + 1) * tabStop;
        tab = true;
        for (const QString& piece : piecesOf(run)) {
            const qint64 width = widthOf(metrics, piece);
            if (!place(piece, left, width))
                return left + width;
            left += width;
        }
    }
    return left;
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
    // One line, as a text box shows the same text, in advance widths and a
    // whole line's height. An empty caption still takes the height of a
    // line, as a space would.
    const QFontMetrics metrics(font());
    const QString line = shownLine(text().isEmpty() ? QStringLiteral(" ") : text());
    const qint64 width = layOut(metrics, line, [](const QString&, qint64 left, qint64 piece) {
        return left + piece < QWIDGETSIZE_MAX;
    });
    return { static_cast<int>(std::min<qint64>(width, QWIDGETSIZE_MAX)), metrics.height() };
}

void TLabel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(font());
    const QRect exposed = event->rect();
    layOut(metrics, shownLine(text()), [&](const QString& piece, qint64 left, qint64 width) {
        if (left > exposed.right())
            return false;
        if (left + width >= exposed.left())
            painter.drawText(
                QRect(static_cast<int>(left), 0, static_cast<int>(width) + 1, metrics.height()),
                textFlags,
                piece);
        return true;
    });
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
