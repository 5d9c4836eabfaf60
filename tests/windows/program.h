// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A fresh set of the program's three windows for each test, started as the
// program starts them, with the boxes answered by a hook.

#include "../support/input.h"

#include <about.h>
#include <esercizio.h>
#include <risultato.h>

#include <toolkit/application.h>
#include <toolkit/boxes.h>

#include <gtest/gtest.h>

#include <QTimer>

#include <memory>
#include <vector>

struct SeenBox {
    toolkit::TMessageDialog::Kind kind;
    QString caption;
    QString shown;
};

class ProgramTest : public testing::Test {
protected:
    std::unique_ptr<toolkit::TApplication> app = std::make_unique<toolkit::TApplication>();
    std::vector<SeenBox> boxes;

    void SetUp() override
    {
        toolkit::setBoxHook([this](toolkit::TMessageDialog& box) {
            boxes.push_back({ box.kind(), box.windowTitle(), box.shownText() });
        });
        Application->SetIcon(QStringLiteral(":/assets/beachball.png"));
        Application->CreateForm(Formesercizio);
        Application->CreateForm(Formrisultato);
        Application->CreateForm(Formabout);
        Formesercizio->Show();
        ASSERT_TRUE(testinput::waitActive(Formesercizio));
    }

    void TearDown() override { toolkit::setBoxHook({}); }

    // Clicks the button that shows `sign`, as a child finds it, and reads
    // the target the child sees.
    int choose(char sign)
    {
        const QString shown(QChar::fromLatin1(sign));
        for (auto* button : Formesercizio->findChildren<toolkit::TSpeedButton*>()) {
            if (button->text() == shown) {
                testinput::click(button);
                return Formesercizio->Label8->caption().toInt();
            }
        }
        ADD_FAILURE() << "no button shows " << sign;
        return -1;
    }

    // Types into the first box, which has the focus after a sign, and then,
    // two Tabs on past "A proposito", into the second.
    void answer(const QString& first, const QString& second)
    {
        Formesercizio->Edit2->setFocus(Qt::TabFocusReason);
        testinput::type(first);
        testinput::press(Qt::Key_Tab);
        testinput::press(Qt::Key_Tab);
        testinput::type(second);
    }

    void go() { testinput::click(Formesercizio->SpeedButton7); }

    // What a click into another window of the program does.
    static bool activateAndWait(QWidget* form)
    {
        form->activateWindow();
        return testinput::waitActive(form);
    }

    // Runs the event loop until the program ends, with `script` started in
    // it; returns the exit code.
    static int runUntilExit(const std::function<void()>& script)
    {
        QTimer::singleShot(0, script);
        QTimer failsafe;
        failsafe.callOnTimeout([] { QCoreApplication::exit(99); });
        failsafe.start(10000);
        return QApplication::exec();
    }
};
