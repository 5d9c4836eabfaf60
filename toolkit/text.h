// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QMimeData;

namespace toolkit {

// A text as the program draws it and a screen reader gets it: a control
// character that takes no place of its own on a line shows as its picture,
// "␀" for a NUL, and is never lost (a D-Bus string ends at a NUL). Tab and
// line feed stay, for the layout to place. One character for one, so that
// offsets into the text hold.
QString withControlPictures(QString text);

// Someone else's text inside a sentence of ours, isolated: a right-to-left
// mark in it must not turn our words around.
QString isolated(const QString& text);

// The text that a paste or a drop brings, or none. Whether there is any is
// asked first: of a clipboard owner that never answers, Qt waits less long
// for that answer than for the text itself (10 s against 15 on X11); of one
// that answers, it keeps that answer for reading the text.
QString textOf(const QMimeData* data);

} // namespace toolkit
