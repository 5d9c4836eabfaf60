// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A fresh set of the program's three windows for each test, started as the
// program starts them, with the boxes seen instead of shown.

#include <about.h>
#include <esercizio.h>
#include <risultato.h>
#include <startup.h>

#include <support/boxes.h>
#include <support/clock.h>
#include <support/event_loop.h>
#include <support/input.h>

#include <toolkit/application.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string_view>

// A text of the rules, in UTF-8, as the windows show it.
inline QString fromRules(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The names of the controls a form shows.
inline std::set<QString> visibleControls(QWidget* form)
{
    std::set<QString> names;
    for (auto* child : form->findChildren<QWidget*>(QString(), Qt::FindChildrenRecursively))
        if (child->parentWidget() && child->parentWidget()->objectName() == u"ClientArea"
            && child->isVisible())
            names.insert(child->objectName());
    return names;
}

class ProgramTest : public testing::Test {
protected:
    std::unique_ptr<toolkit::TApplication> app = std::make_unique<toolkit::TApplication>();
    testsupport::SeenBoxes boxes;

    void SetUp() override
    {
        createForms();
        Formesercizio->Show();
        ASSERT_TRUE(testinput::waitActive(Formesercizio));
    }

    // Clicks the button that shows the sign, as a child finds it, and reads
    // the target the child sees.
    int choose(const exercise::Sign& sign) { return choose(fromRules(sign.text)); }
    int choose(char sign) { return choose(QString(QChar::fromLatin1(sign))); }
    int choose(const QString& sign)
    {
        toolkit::TSpeedButton* button = signButton(sign);
        if (!button)
            return -1;
        testinput::click(button);
        return Formesercizio->Label8->caption().toInt();
    }

    // The button that shows the sign.
    static toolkit::TSpeedButton* signButton(const exercise::Sign& sign)
    {
        return signButton(fromRules(sign.text));
    }
    static toolkit::TSpeedButton* signButton(const QString& sign)
    {
        for (auto* button : Formesercizio->findChildren<toolkit::TSpeedButton*>())
            if (button->text() == sign)
                return button;
        ADD_FAILURE() << "no button shows " << sign.toStdString();
        return nullptr;
    }

    // Types into the first box, which has the focus after a sign, and then,
    // two Tabs on past "A proposito", into the second.
    void answer(const QString& first, const QString& second)
    {
        Formesercizio->firstOperandBox()->setFocus(Qt::TabFocusReason);
        testinput::type(first);
        testinput::press(Qt::Key_Tab);
        testinput::press(Qt::Key_Tab);
        testinput::type(second);
    }

    void go() { testinput::click(Formesercizio->goButton()); }

    // What a click into another window of the program does.
    static bool activateAndWait(QWidget* form)
    {
        form->activateWindow();
        return testinput::waitActive(form);
    }

    // Draws `target` for the next sign, as if the child clicked at the
    // millisecond that gives it.
    static void nextTarget(int target)
    {
        Formesercizio->setTimeOfDay(exercise::testing::clockDrawing(target));
    }
};
