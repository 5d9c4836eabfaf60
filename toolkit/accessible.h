// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

class QWidget;

namespace toolkit {

// What a screen reader finds where Qt's own accessible interfaces say the
// wrong thing of the forms: a form is a window, not a scroll area; a bevel
// is a group, not a window frame; a message or error box is an alert, not
// a plain dialog; the controls of a client area are met in reading order,
// whatever order they are painted in; and a text box or a memo gives its
// text whole, a control character by its picture, every character in a run
// of attributes. Once per program, before the first form.
void installAccessibleInterfaces();

// The controls of a form's client area as a reader meets them: line by
// line from the top, left to right within a line, each bevel followed by
// what it frames. Hidden controls keep their places.
std::vector<QWidget*> readingOrder(const QWidget* clientArea);

} // namespace toolkit
