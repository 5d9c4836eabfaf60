// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Real input for window tests: keys and clicks go through the window
// system's path, so shortcuts, focus and modality apply as for a user.

#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace testinput {

inline QWindow* windowOf(QWidget* widget)
{
    return widget->window()->windowHandle();
}

// A key pressed in whichever window has the focus.
inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* active = QApplication::activeWindow();
    QWindow* window = active ? active->windowHandle() : QGuiApplication::focusWindow();
    QTest::keyClick(window, key, modifiers);
}

// The first key of `key` ("Alt+A"), with its modifiers.
inline void press(const QKeySequence& key)
{
    if (key.isEmpty()) {
        ADD_FAILURE() << "no key to press";
        return;
    }
    press(key[0].key(), key[0].keyboardModifiers());
}

inline void type(const QString& text)
{
    QWidget* active = QApplication::activeWindow();
    QWindow* window = active ? active->windowHandle() : QGuiApplication::focusWindow();
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

inline bool waitFor(const std::function<bool()>& condition, int milliseconds = 5000)
{
    return QTest::qWaitFor(condition, milliseconds);
}

// A left click at the middle of `widget`, as the mouse would give it on a
// desktop whose window manager activates a window when it is clicked.
inline void click(QWidget* widget, QPoint at = {})
{
    QWidget* window = widget->window();
    if (QApplication::activeWindow() != window && !QApplication::activeModalWidget()) {
        window->activateWindow();
        waitFor([window] { return QApplication::activeWindow() == window; });
    }
    if (at.isNull())
        at = widget->rect().center();
    QTest::mouseClick(
        windowOf(widget), Qt::LeftButton, Qt::NoModifier, widget->mapTo(widget->window(), at));
}

// Opens the menu of `widget` with a right click at its middle and hands it
// to `use`, from inside the menu's own event loop; `use` closes it.
inline void useContextMenu(QWidget* widget, const std::function<void(QMenu& menu)>& use)
{
    click(widget);
    QTimer reader;
    reader.callOnTimeout([&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        reader.stop();
        use(*menu);
    });
    reader.start(10);
    QTest::mouseClick(windowOf(widget),
        Qt::RightButton,
        Qt::NoModifier,
        widget->mapTo(widget->window(), widget->rect().center()));
    if (!waitFor([&] { return !reader.isActive(); }))
        ADD_FAILURE() << "no menu came up";
}

// The widgets' idea of the active window, which follows the window system's
// a little later.
inline bool waitActive(QWidget* window)
{
    return waitFor([window] { return QApplication::activeWindow() == window; });
}

inline bool waitFocus(QWidget* widget)
{
    return waitFor([widget] { return QApplication::focusWidget() == widget; });
}

} // namespace testinput
