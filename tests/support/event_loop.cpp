// SPDX-License-Identifier: GPL-3.0-or-later
#include "event_loop.h"

#include "input.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

#include <utility>

namespace testsupport {

int runUntilExit(const std::function<void()>& script)
{
    // Fires only once exec() below is running, so an exit the script asks for finds a loop to end.
    QTimer::singleShot(0, qApp, script);
    // Local, so it dies on return and cannot end a loop that a later test starts.
    QTimer failsafe;
    failsafe.callOnTimeout([] { QCoreApplication::exit(99); });
    failsafe.start(10000);
    return QApplication::exec();
}

void answerModalBox(std::function<void(QDialog& box)> answer)
{
    // The answer is moved into the callback because this function returns before the box opens.
    QTimer::singleShot(0, qApp, [answer = std::move(answer)] {
        if (!testinput::waitFor([] { return QApplication::activeModalWidget() != nullptr; })) {
            ADD_FAILURE() << "no modal box came up";
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        auto* box = qobject_cast<QDialog*>(modal);
        if (!box) {
            ADD_FAILURE() << "the modal window is not a box";
            // Still closed, so that the caller blocked in its loop gets control back.
            modal->close();
            return;
        }
        EXPECT_TRUE(testinput::waitActive(box)) << "the box is not the active window";
        answer(*box);
        if (!testinput::waitFor([box] { return !box->isVisible(); })) {
            ADD_FAILURE() << "the box stayed open after its answer";
            // Ends the box's loop with the result for rejected.
            box->done(0);
        }
    });
}

void lookAtContextMenu(QWidget* box, const std::function<void(QMenu& menu)>& look)
{
    // Capturing by reference is enough: the menu is handled before this call returns.
    testinput::useContextMenu(box, [&](QMenu& menu) {
        look(menu);
        menu.close();
    });
}

} // namespace testsupport
