// SPDX-License-Identifier: GPL-3.0-or-later
// A key press in the about window's memo when a child has pasted a
// megabyte of one unbroken word into it, against a key press in the memo
// as the program fills it: the goal is at most 16 ms a key.
//
//     build/bench/bench/bench_memo [presses]

#include <toolkit/memo.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Timing {
    double median;
    double worst;
};

// Each press is timed from the key to the memo repainted.
Timing pressKeys(toolkit::TMemo& memo, int presses)
{
    std::vector<double> times;
    for (int i = 0; i < presses; ++i) {
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(&memo, i % 2 ? Qt::Key_Backspace : Qt::Key_5);
        memo.repaint();
        QCoreApplication::processEvents();
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return { times[times.size() / 2], times.back() };
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int presses = argc > 1 ? std::max(2, std::atoi(argv[1])) : 30;

    QWidget window;
    window.resize(356, 196);
    toolkit::TMemo memo(&window);
    memo.setGeometry(120, 16, 185, 65);
    memo.setTextFont({ "MS Sans Serif", 11, toolkit::TFontStyle::Bold });
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    memo.setFocus();

    // The floor: the four lines the program writes, the caret at the start.
    memo.setLines({ "Io sono il gruppo di Addendi",
        "Il mio indirizzo web : ",
        "https://addendi.example.org",
        "email: autori@example.org" });
    memo.moveCursor(QTextCursor::Start);
    const Timing floor = pressKeys(memo, presses);

    // A megabyte of digits pasted as a child pastes it, then keys at the
    // start of the one long word, where wrapping costs most.
    QGuiApplication::clipboard()->setText(QString(1 << 20, u'7'));
    memo.clear();
    QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier);
    const auto held = memo.toPlainText().size();
    memo.moveCursor(QTextCursor::Start);
    QTest::keyClick(&memo, Qt::Key_Delete);
    const Timing pasted = pressKeys(memo, presses);

    std::printf("memo key press, median (worst) over %d presses\n", presses);
    std::printf(
        "  floor, the program's four lines   %7.2f ms (%7.2f)\n", floor.median, floor.worst);
    std::printf("  after pasting 1 MB (holds %lld)  %7.2f ms (%7.2f)  ratio %.1f\n",
        static_cast<long long>(held),
        pasted.median,
        pasted.worst,
        pasted.median / floor.median);
    std::printf("  goal: at most 16 ms a key: %s\n", pasted.worst <= 16.0 ? "met" : "NOT met");
    return 0;
}
