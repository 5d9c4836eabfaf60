// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace toolkit {

// Requests to the window system that Qt has no words for. Each does nothing
// where the window system offers no such request.

// The program has one taskbar button, its main form's; other forms ask the
// window manager to leave them off the taskbar. Before each mapping.
void keepOffTaskbar(QWidget* window);

// Qt titles a window without a caption with the program's name, and
// window managers show a stock phrase for an empty title; a form with an
// empty caption gets a blank one.
void keepTitleEmpty(QWidget* window);

// Before the QApplication exists: where the user has chosen no platform
// (QT_QPA_PLATFORM, -platform), X11 wherever an X server answers, as on a
// Wayland desktop with XWayland beside it. The windows' places, their
// taskbar button and their minimising together are X11 requests that a
// Wayland compositor does not grant a client. With no X server, Qt's own
// choice: Wayland where a compositor runs.
void preferX11(int argc, char** argv);

} // namespace toolkit
