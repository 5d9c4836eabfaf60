// SPDX-License-Identifier: GPL-3.0-or-later

// Addendi in four layers, each a library that uses only the ones below it:
//
// app/       this file: opens the application (which answers --help and
//            --version), has createForms() make the three forms in order
//            (the exercise window first: it is the main one) and runs.
// windows/   the three forms, each a layout table and its handlers. The
//            exercise window owns the one Exercise: a button hands it the
//            texts of the two boxes, and the window shows the state it gets
//            back; a sign's button chooses the sign's row, with the prompt
//            the window shows for it. The result window asks the exercise
//            window for a verdict every time it becomes active, and shows it.
// toolkit/   forms and controls on Qt Widgets, built from the layout tables,
//            with the focus, activation and box behaviours the windows need.
// exercise/  the rules and the reading of numbers, plain C++ without Qt;
//            a sign is a row there.
#include "version.h"

#include <startup.h>

#include <toolkit/application.h>

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationVersion(QString::fromLatin1(programVersion));
    const auto application = toolkit::TApplication::Open(
        argc, argv, QStringLiteral("Esercizi di addizione e sottrazione per bambini."));
    createForms();
    return Application->Run();
}
