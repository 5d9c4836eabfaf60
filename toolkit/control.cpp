// SPDX-License-Identifier: GPL-3.0-or-later
#include "control.h"

#include "text.h"

#include <QKeyEvent>
#include <QWidget>

namespace toolkit {

// Tells typed text from command keys, hands fonts, colours and accessible texts to widgets, and
// reads the "&" marks in captions. typedLength() leaves Alt chords to isAltChord(), and
// applyFont() paints through applyColor(). The functions keep no state between calls.
bool isAltChord(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers held = event.modifiers();
    const QString text = event.text();
    return (held & Qt::AltModifier) && !(held & Qt::ControlModifier) && !text.isEmpty()
        && text.front().category() != QChar::Other_Control;
}

qsizetype typedLength(const QKeyEvent& event)
{
    const QString text = event.text();
    if (text.isEmpty() || isAltChord(event))
        return 0;
    const QChar first = text.front();
    if (first.category() == QChar::Other_Format)
        return text.size();
    const Qt::KeyboardModifiers held = event.modifiers();
    // Compared whole, not bit by bit, so Ctrl with Alt passes on and can still type.
    if (held == Qt::ControlModifier || held == (Qt::ControlModifier | Qt::ShiftModifier))
        return 0;
    // A character beyond the 16-bit range comes as two surrogates, and the first alone does not
    // count as printable.
    const bool pair = first.isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate();
    if (first.isPrint() || first.category() == QChar::Other_PrivateUse || pair || first == u'\t')
        return text.size();
    return 0;
}

void applyFont(QWidget* widget, const TFont& font, QPalette::ColorRole textRole)
{
    widget->setFont(font.toQFont());
    applyColor(widget, font.color, textRole);
}

void applyColor(QWidget* widget, TColor color, QPalette::ColorRole role)
{
    paintRoles(widget, { { role, color } });
}

void setAccessibleNameOf(QWidget* control, const QString& name)
{
    // Compared in the converted form, the one stored; a raw name with control characters would
    // differ every time.
    const QString read = withControlPictures(name);
    if (control->accessibleName() != read)
        control->setAccessibleName(read);
}

void setAccessibleDescriptionOf(QWidget* control, const QString& description)
{
    const QString read = withControlPictures(description);
    if (control->accessibleDescription() != read)
        control->setAccessibleDescription(read);
}

QString withoutAccelerator(const QString& caption)
{
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // Steps onto the character after the mark and copies it unexamined: "A&&B" gives "A&B",
        // "&Open" gives "Open". A trailing "&" is dropped.
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        else if (caption[i] == u'&')
            continue;
        shown += caption[i];
    }
    return shown;
}

QChar acceleratorOf(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] != u'&')
            return caption[i + 1];
        // Passes the pair's second "&", or "&&File" would yield "F".
        ++i;
    }
    return {};
}

} // namespace toolkit
