#pragma once

class QWidget;

namespace toolkit {

// The program has one taskbar button, its main form's; other forms ask the
// window manager to leave them off the taskbar. Does nothing where the
// window system offers no such request.
void keepOffTaskbar(QWidget* window);

} // namespace toolkit
