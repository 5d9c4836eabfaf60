// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The event loops a test starts: the program's own and a modal box's. Each
// ends even when the program does not end it, so a fault fails the test
// instead of hanging it.

#include <functional>

class QDialog;
class QMenu;
class QWidget;

namespace testsupport {

// Runs the event loop with `script` started in it, until the program ends.
// Returns the exit code, or 99 when the program has not ended within ten
// seconds.
int runUntilExit(const std::function<void()>& script);

// Once the next modal box is up and active, hands it to `answer` from
// inside the box's own event loop, which the caller then starts by opening
// the box. `answer` closes the box; one still open after it fails the test
// and is closed.
void answerModalBox(std::function<void(QDialog& box)> answer);

// Clicks `box`, then opens the menu of a right click at its middle and,
// once it is up, hands it to `look` from inside the menu's own event loop;
// then closes it.
void lookAtContextMenu(QWidget* box, const std::function<void(QMenu& menu)>& look);

} // namespace testsupport
