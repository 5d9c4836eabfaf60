// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a GoogleTest suite inside a QApplication on the offscreen platform,
// so window tests need no display and run side by side.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
