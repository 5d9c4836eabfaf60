// SPDX-License-Identifier: GPL-3.0-or-later
// Writes where the program's windows and their controls are laid out, read
// from the forms as the program builds them, for the desktop tests: they
// find every control on screen by these rectangles, and so never keep a
// copy of the layout tables of their own.
//
//     desktop_layout OUTPUT.json
//
// Each form by name: its outer bounds on the screen; its controls by
// name, each with its bounds in the client area and whether it is shown
// when the form first is, and a speed button with the key that presses it
// ("Alt+A"); and "readingOrder", their names in the order a
// screen reader meets them. Bounds are [left, top, width, height]. Beside
// the forms, "largestTarget": the targets run from 0 to it; and
// "targetTimes": for each target, a UTC time of day in milliseconds at
// which choosing a sign draws it.

#include <about.h>
#include <esercizio.h>
#include <exercise.h>
#include <risultato.h>

#include <support/clock.h>

#include <toolkit/accessible.h>
#include <toolkit/application.h>
#include <toolkit/buttons.h>
#include <toolkit/form.h>

#include <QApplication>
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

QJsonArray bounds(const QRect& rect)
{
    return { rect.left(), rect.top(), rect.width(), rect.height() };
}

// Empty where two controls of the form share a name: the tests could
// not tell them apart.
std::optional<QJsonObject> described(const toolkit::TForm& form)
{
    QJsonObject controls;
    for (QObject* child : form.canvas()->children()) {
        const auto* control = qobject_cast<QWidget*>(child);
        if (!control || control->objectName().isEmpty())
            continue;
        if (controls.contains(control->objectName())) {
            std::fprintf(stderr,
                "desktop_layout: two controls named %s in %s\n",
                qPrintable(control->objectName()),
                qPrintable(form.objectName()));
            return std::nullopt;
        }
        QJsonObject described { { "bounds", bounds(control->geometry()) },
            { "visible", !control->isHidden() } };
        if (const auto* button = qobject_cast<const toolkit::TSpeedButton*>(control))
            described.insert("key", button->key().toString(QKeySequence::PortableText));
        controls.insert(control->objectName(), described);
    }
    QJsonArray read;
    for (const QWidget* control : toolkit::readingOrder(form.canvas()))
        read.append(control->objectName());
    // Never shown, the form has no frame yet: its geometry is the outer
    // place the layout gives it.
    return QJsonObject {
        { "bounds", bounds(form.geometry()) }, { "controls", controls }, { "readingOrder", read }
    };
}

QJsonArray targetTimes()
{
    QJsonArray times;
    for (std::int32_t target = 0; target <= exercise::largestTarget; ++target)
        times.append(static_cast<qint64>(exercise::testing::timeDrawing(target).count()));
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: desktop_layout OUTPUT.json\n");
        return 2;
    }
    const QByteArray output = argv[1];

    // A screen large enough for every window and at 96 dpi: a form that
    // did not fit would be moved into the screen, and the controls of a
    // denser one scaled.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "desktop_layout: no temporary folder\n");
        return 1;
    }
    const QString screens = folder.filePath(QStringLiteral("screens.json"));
    {
        QSaveFile file(screens);
        if (!file.open(QIODevice::WriteOnly)
            || file.write(R"({ "screens": [ { "name": "Layout", "width": 4096, "height": 4096,)"
                          R"( "logicalDpi": 96 } ] })")
                < 0
            || !file.commit()) {
            std::fprintf(stderr, "desktop_layout: cannot write %s\n", qPrintable(screens));
            return 1;
        }
    }
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.toLocal8Bit());
    for (const char* name : { "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI" })
        qunsetenv(name);
    // Qt wants a folder of its own there, and says so on every build.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", folder.path().toLocal8Bit());

    QApplication qapp(argc, argv);
    auto application = std::make_unique<toolkit::TApplication>();
    Application->setDensity(96);
    // The controls as laid out, before their texts: a label takes the size
    // of its caption once it is given one. Forms dress their controls late
    // only where they are not the main form, so a bare form goes first as
    // the main one, and the program's forms are never shown.
    Application->setDefersDressing(true);
    toolkit::TForm* bare = nullptr;
    Application->CreateForm(bare);
    Application->CreateForm(Formesercizio);
    Application->CreateForm(Formrisultato);
    Application->CreateForm(Formabout);
    Application->finishStartUp();

    QJsonObject forms;
    for (const toolkit::TForm* form : { static_cast<toolkit::TForm*>(Formesercizio),
             static_cast<toolkit::TForm*>(Formrisultato),
             static_cast<toolkit::TForm*>(Formabout) }) {
        const auto described = ::described(*form);
        if (!described)
            return 1;
        forms.insert(form->objectName(), *described);
    }
    forms.insert(QStringLiteral("largestTarget"), exercise::largestTarget);
    forms.insert(QStringLiteral("targetTimes"), targetTimes());

    QSaveFile file(QString::fromLocal8Bit(output));
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(forms).toJson()) < 0
        || !file.commit()) {
        std::fprintf(stderr, "desktop_layout: cannot write %s\n", output.constData());
        return 1;
    }
    return 0;
}
