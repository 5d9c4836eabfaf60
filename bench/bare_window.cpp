// SPDX-License-Identifier: GPL-3.0-or-later
// The floor the start-up benchmark sets the program beside: a plain Qt
// Widgets window of the exercise window's size, place and colour, with as
// many controls at its controls' places, shown or hidden and captioned as
// they are at start-up, all in Qt's default font.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <array>

namespace {

struct Place {
    int left, top, width, height;
    bool visible;
    const char* text = "";
};

// Bevels, labels and pictures are labels here.
constexpr std::array<Place, 12> labels { {
    { 256, 40, 89, 65, true },
    { 160, 40, 89, 65, true },
    { 176, 80, 62, 19, true, "Addizione" },
    { 264, 80, 73, 19, true, "Sottrazione" },
    { 176, 8, 150, 24, true, "Scegli il segno" },
    { 88, 144, 230, 24, false, "quali sono gli addendi?" },
    { 144, 224, 103, 37, false },
    { 304, 224, 20, 37, false, "0" },
    { 256, 224, 21, 37, false, "=" },
    { 80, 160, 314, 24, false, "scrivi il minuendo e il sottraendo" },
    { 24, 16, 105, 105, true },
    { -16, 192, 105, 105, false },
} };
constexpr std::array<Place, 2> edits { {
    { 192, 224, 49, 45, false, "?" },
    { 88, 224, 49, 45, false, "?" },
} };
constexpr std::array<Place, 6> buttons { {
    { 192, 48, 33, 25, true, "+" },
    { 280, 48, 33, 25, true, "-" },
    { 472, 200, 57, 49, false, "VAI" },
    { 472, 304, 57, 25, true, "ESCI" },
    { 472, 264, 57, 25, true, "Cancella" },
    { 424, 8, 105, 33, false, "A proposito" },
} };

template <class T> void place(QWidget& window, const Place& at)
{
    auto* control = new T(QString::fromUtf8(at.text), &window);
    control->setGeometry(at.left, at.top, at.width, at.height);
    control->setVisible(at.visible);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Addendi-Minuendo-Sottraendo"));
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0x00));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    for (const Place& at : labels)
        place<QLabel>(window, at);
    for (const Place& at : edits)
        place<QLineEdit>(window, at);
    for (const Place& at : buttons)
        place<QPushButton>(window, at);
    window.move(196, 151);
    window.resize(544, 375);
    window.show();
    return QApplication::exec();
}
