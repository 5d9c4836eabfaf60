// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colors.h"
#include "fonts.h"

#include <QChar>
#include <QPalette>
#include <QString>

class QKeyEvent;
class QWidget;

namespace toolkit {

// A key held with Alt and without Ctrl is a command, never text, though
// the keyboard gives it one (X11 gives "c" for Alt+C). Ctrl and Alt
// together type: some systems send AltGr so.
bool isAltChord(const QKeyEvent& event);

// The length of the text a key types into a text box, by the rule of Qt's
// own boxes; none for an Alt chord.
qsizetype typedLength(const QKeyEvent& event);

// Gives `widget` the font and paints its text in the font's colour.
void applyFont(QWidget* widget, const TFont& font, QPalette::ColorRole textRole);

// Paints `role` of `widget` in `color`.
void applyColor(QWidget* widget, TColor color, QPalette::ColorRole role);

// A screen reader speaks a control's new name or description again, so
// these write only a change. Control characters are named as they are
// drawn, by their pictures.
void setAccessibleNameOf(QWidget* control, const QString& name);
void setAccessibleDescriptionOf(QWidget* control, const QString& description);

// A caption as the user reads it: "&" marks the next character as the
// keyboard accelerator and is not shown; "&&" shows one "&".
QString withoutAccelerator(const QString& caption);

// The character after the single "&" of a caption, or a null QChar.
QChar acceleratorOf(const QString& caption);

} // namespace toolkit
