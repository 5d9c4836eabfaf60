// SPDX-License-Identifier: GPL-3.0-or-later
// The floor the start-up benchmark sets the program beside: a plain Qt
// Widgets window that shows exactly what the exercise window shows at
// start-up, and nothing more. The same place, client size, colour, caption
// and title-bar icon; the frames; the visible texts, buttons and pictures
// in the same installed faces at the same pixel sizes. What each control is
// and where it stands it reads from the layout file the build writes
// (ADDENDI_LAYOUT), as the program's forms give it; it builds them with
// plain Qt. Pictures are read as PNG with the format named. Nothing hidden
// is built, no font is substituted, no toolkit is used: whatever the
// program costs beyond this is its own. bench/startup checks that both
// first frames match pixel for pixel, so the floor cannot drift from the
// program.
//
//     ADDENDI_LAYOUT=layout.json bench_bare_window [--row]
//
// With --row it is the floor of bench/interaction too: it also builds,
// hidden, the controls that the first sign's button shows in the exercise
// window (the prompt, the row of sign, boxes, "=" and target, VAI, "A
// proposito" and the thinking picture), and that button shows them, with
// the focus where the program puts it, its text selected; any other button
// hides them again.

#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QWindow>

#include <vector>

namespace {

QFont face(const QJsonObject& font)
{
    QFont face(font["family"].toString());
    face.setPixelSize(font["pixels"].toInt());
    face.setBold(font["bold"].toBool());
    face.setItalic(font["italic"].toBool());
    return face;
}

QRect rect(const QJsonValue& bounds)
{
    const QJsonArray b = bounds.toArray();
    return { b[0].toInt(), b[1].toInt(), b[2].toInt(), b[3].toInt() };
}

QPixmap png(const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

class Window : public QWidget {
public:
    explicit Window(QRect outer)
        : outer_(outer)
    {
    }

    std::vector<QRect> frames;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        for (const QRect& r : frames) {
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
            resize(outer_.size().shrunkBy(frame));
            move(outer_.topLeft());
        }
        return handled;
    }

private:
    QRect outer_;
    bool fitted_ = false;
};

void colour(QWidget* control, QPalette::ColorRole role, const QString& name)
{
    QPalette palette = control->palette();
    palette.setColor(role, QColor(name));
    control->setPalette(palette);
}

// The control `laidOut` describes, with `text`; none for a frame, which the
// window paints.
QWidget* build(Window& window, const QJsonObject& laidOut, const QString& text)
{
    const QString kind = laidOut["kind"].toString();
    const QRect bounds = rect(laidOut["bounds"]);
    const QString picture = laidOut["picture"].toString();
    if (kind == QLatin1String("TBevel")) {
        window.frames.push_back(bounds);
        return nullptr;
    }
    if (kind == QLatin1String("TImage")) {
        auto* image = new QLabel(&window);
        image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        image->setPixmap(png(picture));
        image->setGeometry(bounds);
        return image;
    }
    QWidget* control = nullptr;
    if (kind == QLatin1String("TLabel")) {
        auto* label = new QLabel(&window);
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
        control = label;
    } else if (kind == QLatin1String("TEdit")) {
        control = new QLineEdit(text, &window);
        colour(control, QPalette::Base, laidOut["background"].toString());
    } else if (kind.endsWith(QLatin1String("Button")) || kind == QLatin1String("TBitBtn")) {
        auto* button = new QPushButton(text, &window);
        if (!picture.isEmpty()) {
            button->setIconSize({ 18, 18 });
            button->setIcon(QIcon(png(picture)));
        }
        control = button;
    } else {
        qFatal("bench_bare_window: no plain Qt control for a %s", qPrintable(kind));
    }
    control->setFocusPolicy(laidOut["focus"].toBool() ? Qt::StrongFocus : Qt::NoFocus);
    control->setFont(face(laidOut["font"].toObject()));
    colour(control, control->foregroundRole(), laidOut["color"].toString());
    control->move(bounds.topLeft());
    if (qobject_cast<QLabel*>(control))
        control->resize(control->sizeHint());
    else
        control->resize(bounds.size());
    return control;
}

QJsonObject layout()
{
    QFile file(qEnvironmentVariable("ADDENDI_LAYOUT"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("bench_bare_window: ADDENDI_LAYOUT names no layout file");
    return QJsonDocument::fromJson(file.readAll()).object()["Formesercizio"].toObject();
}

} // namespace

int main(int argc, char** argv)
{
    // The desktop's palette, which the program follows where its texts
    // stand out in it, as they do in Qt's own.
    QApplication application(argc, argv);
    const QJsonObject form = layout();
    const QRect outer = rect(form["bounds"]);
    Window window(outer);
    window.setWindowTitle(form["caption"].toString());
    window.setWindowIcon(QIcon(png(QStringLiteral(":/assets/smiley.png"))));
    colour(&window, QPalette::Window, form["color"].toString());
    window.setAutoFillBackground(true);

    const bool withRow = QApplication::arguments().contains(QStringLiteral("--row"));
    const QJsonObject sign = form["signs"].toArray().first().toObject();
    const QJsonObject shows = sign["shows"].toObject();
    const QJsonObject controls = form["controls"].toObject();
    // In the program's painting order, which is also its order of focus.
    std::vector<QWidget*> row;
    std::vector<QPushButton*> buttons;
    QPushButton* signButton = nullptr;
    QLineEdit* focused = nullptr;
    for (const QJsonValue each : form["paintingOrder"].toArray()) {
        const QString name = each.toString();
        const QJsonObject laidOut = controls[name].toObject();
        const bool atStart = laidOut["visible"].toBool();
        if (!atStart && !(withRow && shows.contains(name)))
            continue;
        const QString text
            = atStart ? laidOut["text"].toString() : shows[name].toObject()["text"].toString();
        QWidget* control = build(window, laidOut, text);
        if (!control)
            continue;
        if (!atStart) {
            control->hide();
            row.push_back(control);
            if (name == sign["focus"].toString())
                focused = qobject_cast<QLineEdit*>(control);
        } else if (auto* button = qobject_cast<QPushButton*>(control)) {
            if (name == sign["button"].toString())
                signButton = button;
            else
                buttons.push_back(button);
        }
    }
    if (withRow && signButton) {
        QObject::connect(signButton, &QPushButton::clicked, &window, [row, focused] {
            for (QWidget* control : row)
                control->show();
            if (focused) {
                focused->setFocus(Qt::OtherFocusReason);
                focused->selectAll();
            }
        });
        for (QPushButton* button : buttons)
            QObject::connect(button, &QPushButton::clicked, &window, [row] {
                for (QWidget* control : row)
                    control->hide();
            });
    }

    window.move(outer.topLeft());
    window.resize(outer.size());
    window.show();
    return QApplication::exec();
}
