// SPDX-License-Identifier: GPL-3.0-or-later
// The floor the start-up benchmark sets the program beside: a plain Qt
// Widgets window that shows exactly what the exercise window shows at
// start-up, and nothing more. The same place, client size, colour, caption
// and title-bar icon; the two frames; the visible texts and buttons in the
// same installed faces at the same pixel sizes; the girl picture. Pictures
// are read as PNG with the format named. Nothing hidden is built, no font
// is substituted, no layout table is read: whatever the program costs
// beyond this is its own. bench/startup checks that both first frames
// match pixel for pixel, so the floor cannot drift from the program.
//
//     bench_bare_window [--row]
//
// With --row it is the floor of bench/interaction too: it also builds,
// hidden, the nine controls that "+" shows in the exercise window (the
// prompt, the row of sign, boxes, "=" and target, VAI, "A proposito" and
// the thinking picture), and "+" shows them, the first box focused with
// its text selected; "Cancella" hides them again.

#include <QApplication>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QWindow>

#include <vector>

namespace {

const QColor yellow(0xFF, 0xFF, 0x00);
const QColor purple(0x80, 0x00, 0x80);
const QRect outer(196, 151, 544, 375);
const QRect frames[] = { { 256, 40, 89, 65 }, { 160, 40, 89, 65 } };

QFont face(const char* family, int pixels, bool italic = false)
{
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixels);
    font.setBold(true);
    font.setItalic(italic);
    return font;
}

QPixmap png(const char* path)
{
    QImageReader reader(QString::fromLatin1(path), "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

class Window : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        for (const QRect& frame : frames) {
            const QRect& r = frame;
            painter.setPen(palette().color(QPalette::Light));
            painter.drawLine(r.topLeft(), r.topRight());
            painter.drawLine(r.topLeft(), r.bottomLeft());
            painter.setPen(palette().color(QPalette::Dark));
            painter.drawLine(r.bottomLeft(), r.bottomRight());
            painter.drawLine(r.topRight(), r.bottomRight());
        }
    }

    // The outer size is the layout's; the client area takes what the
    // window manager's frame leaves of it, as the program's does.
    bool event(QEvent* event) override
    {
        const bool handled = QWidget::event(event);
        if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && !fitted_
            && windowHandle() && !windowHandle()->frameMargins().isNull()) {
            fitted_ = true;
            const QMargins frame = windowHandle()->frameMargins();
            resize(outer.size().shrunkBy(frame));
            move(outer.topLeft());
        }
        return handled;
    }

private:
    bool fitted_ = false;
};

QLabel* text(
    QWidget& window, int left, int top, const char* caption, const QFont& font, const QColor& color)
{
    auto* label = new QLabel(&window);
    label->setTextFormat(Qt::PlainText);
    label->setText(QString::fromUtf8(caption));
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->move(left, top);
    label->resize(label->sizeHint());
    return label;
}

// The sign buttons never take the focus, so it falls on "ESCI".
QPushButton* button(QWidget& window,
    const QRect& bounds,
    const char* caption,
    const QFont& font,
    const QColor& color,
    Qt::FocusPolicy focus = Qt::StrongFocus)
{
    auto* button = new QPushButton(QString::fromUtf8(caption), &window);
    button->setFocusPolicy(focus);
    button->setFont(font);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, color);
    button->setPalette(palette);
    button->setGeometry(bounds);
    return button;
}

QLineEdit* box(QWidget& window, const QRect& bounds, const QFont& font)
{
    auto* box = new QLineEdit(QStringLiteral("?"), &window);
    box->setFont(font);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, yellow);
    palette.setColor(QPalette::Base, QColor(0x00, 0x00, 0x80));
    box->setPalette(palette);
    box->setGeometry(bounds);
    return box;
}

struct Row {
    std::vector<QWidget*> controls;
    QLineEdit* first;
};

// What "+" shows, built hidden.
Row row(QWidget& window)
{
    const QFont prompt = face("Liberation Sans", 21, true);
    const QFont big = face("Liberation Sans", 35);
    std::vector<QWidget*> shown {
        text(window, 88, 144, "quali sono gli addendi?", prompt, QColor(0x80, 0x00, 0x00)),
        text(window, 144, 224, "+", big, QColor(0x00, 0x00, 0xFF)),
        text(window, 304, 224, "23", big, QColor(0x00, 0x00, 0x80)),
        text(window, 256, 224, "=", big, window.palette().color(QPalette::WindowText)),
        button(
            window, { 472, 200, 57, 49 }, "VAI", face("Liberation Sans", 26), purple, Qt::NoFocus),
    };
    auto* thinking = new QLabel(&window);
    thinking->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    thinking->setPixmap(png(":/assets/thinking.png"));
    thinking->setGeometry(-16, 192, 105, 105);
    shown.push_back(thinking);
    shown.push_back(box(window, { 192, 224, 49, 45 }, big));
    auto* first = box(window, { 88, 224, 49, 45 }, big);
    shown.push_back(first);
    auto* about
        = button(window, { 424, 8, 105, 33 }, "A proposito", face("Comic Neue", 15), purple);
    about->setIconSize({ 18, 18 });
    about->setIcon(QIcon(png(":/assets/help.png")));
    shown.push_back(about);
    for (QWidget* control : shown)
        control->hide();
    return { shown, first };
}

} // namespace

int main(int argc, char** argv)
{
    // The desktop's palette, which the program follows where its texts
    // stand out in it, as they do in Qt's own.
    QApplication application(argc, argv);
    Window window;
    window.setWindowTitle(QStringLiteral("Addendi-Minuendo-Sottraendo"));
    window.setWindowIcon(QIcon(png(":/assets/smiley.png")));
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, yellow);
    window.setPalette(palette);
    window.setAutoFillBackground(true);

    const QColor black = palette.color(QPalette::WindowText);
    const QFont comic = face("Comic Neue", 15);
    text(window, 176, 80, "Addizione", comic, purple);
    auto* plus
        = button(window, { 192, 48, 33, 25 }, "+", face("Comic Neue", 24), purple, Qt::NoFocus);
    text(window, 264, 80, "Sottrazione", comic, purple);
    button(window, { 280, 48, 33, 25 }, "-", face("Comic Neue", 24), purple, Qt::NoFocus);
    text(window, 176, 8, "Scegli il segno", face("Liberation Sans", 21, true), black);
    auto* girl = new QLabel(&window);
    girl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    girl->setPixmap(png(":/assets/girl.png"));
    girl->setGeometry(24, 16, 105, 105);
    const QFont buttons = face("Liberation Sans", 12);
    button(window, { 472, 304, 57, 25 }, "ESCI", buttons, black);
    auto* clear = button(window, { 472, 264, 57, 25 }, "Cancella", buttons, black);
    if (QApplication::arguments().contains(QStringLiteral("--row"))) {
        const Row shown = row(window);
        QObject::connect(plus, &QPushButton::clicked, &window, [shown] {
            for (QWidget* control : shown.controls)
                control->show();
            shown.first->setFocus(Qt::OtherFocusReason);
            shown.first->selectAll();
        });
        QObject::connect(clear, &QPushButton::clicked, &window, [shown] {
            for (QWidget* control : shown.controls)
                control->hide();
        });
    }

    window.move(outer.topLeft());
    window.resize(outer.size());
    window.show();
    return QApplication::exec();
}
