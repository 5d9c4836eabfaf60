// SPDX-License-Identifier: GPL-3.0-or-later
// A bare QLineEdit in a window of its own, with nothing of the program's:
// the desktop tests measure Qt's own behaviour on it beside the program.
#include <QApplication>
#include <QLineEdit>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLineEdit edit;
    edit.setWindowTitle(QStringLiteral("QLineEdit"));
    edit.resize(200, 30);
    edit.show();
    return app.exec();
}
