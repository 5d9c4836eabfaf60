// SPDX-License-Identifier: GPL-3.0-or-later
// Writes where the program's windows and their controls are laid out, and
// how each is dressed, read from the forms as the program builds them, for
// the tests and the benchmarks: they find every control by these
// rectangles and read its text and face here, and so never keep a copy of
// the layout tables of their own.
//
//     desktop_layout OUTPUT.json
//
// Each form by name: its outer bounds on the screen, its caption and
// colour, its font as a fontconfig pattern of the face it is drawn in; its
// controls by name, each with its bounds in the client area
// and whether it is shown when the form first is, a speed button with
// the key that presses it ("Alt+A"), its kind ("TLabel"),
// text, font ("family" drawn, "pixels", "bold", "italic", and "height" as
// the layout gives it), colour and background, whether it takes the focus
// and its picture's path; "paintingOrder", their names from the bottom up;
// and "readingOrder", their names in the order a screen reader meets
// them. Bounds are [left, top, width, height] as laid out, before a label
// takes the size of its text. The exercise window has "signs": for each
// sign of the rules, in their order, its button's name, the controls
// choosing it shows with their texts then ("shows"), and the control it
// puts the focus in. Beside the forms, "largestTarget": the targets run
// from 0 to it; and "targetTimes": for each target, a UTC time of day in
// milliseconds at which choosing a sign draws it; and "classicColours", the
// system colours the windows fall back to on a desktop whose own would not
// stand out: "face", "window" (a box's ground) and "textBox", as "#rrggbb".
// A text box gives the "maxLength" its text may reach.

#include <about.h>
#include <esercizio.h>
#include <exercise.h>
#include <risultato.h>

#include <support/clock.h>

#include <toolkit/accessible.h>
#include <toolkit/application.h>
#include <toolkit/buttons.h>
#include <toolkit/colors.h>
#include <toolkit/edit.h>
#include <toolkit/form.h>
#include <toolkit/layout.h>
#include <toolkit/memo.h>

#include <QAbstractButton>
#include <QApplication>
#include <QByteArray>
#include <QFontInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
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

// The family of the face Qt draws in. Qt names the foundry after it where
// two foundries have it, which no fontconfig pattern would match.
QString drawnFamily(const QFontInfo& face)
{
    return face.family().section(QStringLiteral(" ["), 0, 0);
}

QString fontPattern(const QFont& font)
{
    const QFontInfo face(font);
    return drawnFamily(face) + QString::fromLatin1(face.bold() ? ":bold" : "")
        + QString::fromLatin1(face.italic() ? ":italic" : "");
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
        if (qobject_cast<const toolkit::TEdit*>(control))
            described.insert("maxLength", toolkit::TEdit::maxLength);
        else if (qobject_cast<const toolkit::TMemo*>(control))
            described.insert("maxLength", toolkit::TMemo::maxLength);
        else if (const auto* button = qobject_cast<const toolkit::TSpeedButton*>(control))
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

QString textOf(const QWidget* control)
{
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* box = qobject_cast<const QLineEdit*>(control))
        return box->text();
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(control))
        return memo->toPlainText();
    return {};
}

// How the form's controls are dressed, added to what described() wrote of
// them as laid out.
QJsonObject dressed(const toolkit::TForm& form, QJsonObject controls)
{
    QJsonArray painted;
    for (QObject* child : form.canvas()->children()) {
        const auto* control = qobject_cast<QWidget*>(child);
        if (!control || !controls.contains(control->objectName()))
            continue;
        painted.append(control->objectName());
        const QFont font = control->font();
        QString kind = QString::fromLatin1(control->metaObject()->className());
        kind = kind.section(QStringLiteral("::"), -1);
        QJsonObject entry = controls.value(control->objectName()).toObject();
        entry.insert("kind", kind);
        entry.insert("text", textOf(control));
        entry.insert("font",
            QJsonObject { { "family", drawnFamily(QFontInfo(font)) },
                { "pixels", font.pixelSize() },
                { "bold", font.bold() },
                { "italic", font.italic() },
                { "height", control->property(toolkit::fontHeightProperty).toInt() } });
        entry.insert("color", control->palette().color(control->foregroundRole()).name());
        entry.insert("background", control->palette().color(control->backgroundRole()).name());
        entry.insert("focus", control->focusPolicy() != Qt::NoFocus);
        const QString picture = control->property(toolkit::pictureProperty).toString();
        if (!picture.isEmpty())
            entry.insert("picture", picture);
        controls.insert(control->objectName(), entry);
    }
    QJsonObject described;
    described.insert("controls", controls);
    described.insert("paintingOrder", painted);
    return described;
}

// What choosing each sign shows, one after the other, by the sign's button.
std::optional<QJsonArray> signs(TFormesercizio& form)
{
    QJsonArray signs;
    for (const exercise::Sign* sign : exercise::signs) {
        const QString text = QString::fromUtf8(sign->text.data(), qsizetype(sign->text.size()));
        toolkit::TSpeedButton* button = nullptr;
        for (auto* each : form.findChildren<toolkit::TSpeedButton*>())
            if (each->text() == text)
                button = each;
        if (!button) {
            std::fprintf(stderr, "desktop_layout: no button shows %s\n", qPrintable(text));
            return std::nullopt;
        }
        button->click();
        QJsonObject shows;
        for (QObject* child : form.canvas()->children())
            if (const auto* control = qobject_cast<QWidget*>(child);
                control && !control->isHidden() && !control->objectName().isEmpty())
                shows.insert(control->objectName(), QJsonObject { { "text", textOf(control) } });
        const QWidget* focus = form.focusWidget();
        signs.append(QJsonObject { { "text", text },
            { "button", button->objectName() },
            { "shows", shows },
            { "focus", focus ? focus->objectName() : QString() } });
    }
    return signs;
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

    const std::initializer_list<toolkit::TForm*> all { Formesercizio, Formrisultato, Formabout };
    QJsonObject forms;
    for (const toolkit::TForm* form : all) {
        const auto described = ::described(*form);
        if (!described)
            return 1;
        forms.insert(form->objectName(), *described);
    }
    // Then dressed, as each form is before it is first seen.
    for (toolkit::TForm* form : all) {
        form->dressAll();
        QJsonObject entry = forms.value(form->objectName()).toObject();
        const QJsonObject dressed = ::dressed(*form, entry.value("controls").toObject());
        for (auto it = dressed.begin(); it != dressed.end(); ++it)
            entry.insert(it.key(), it.value());
        entry.insert("caption", form->windowTitle());
        entry.insert("font", fontPattern(form->font()));
        entry.insert("color", form->canvas()->palette().color(QPalette::Window).name());
        forms.insert(form->objectName(), entry);
    }
    // The widest target in the row a sign shows.
    Formesercizio->setTimeOfDay(exercise::testing::clockDrawing(exercise::largestTarget));
    const auto signs = ::signs(*Formesercizio);
    if (!signs)
        return 1;
    QJsonObject main = forms.value(Formesercizio->objectName()).toObject();
    main.insert("signs", *signs);
    forms.insert(Formesercizio->objectName(), main);
    forms.insert(QStringLiteral("largestTarget"), exercise::largestTarget);
    forms.insert(QStringLiteral("targetTimes"), targetTimes());
    const QPalette& classic = toolkit::classicPalette();
    forms.insert(QStringLiteral("classicColours"),
        QJsonObject { { "face", classic.color(QPalette::Button).name() },
            { "window", classic.color(QPalette::Window).name() },
            { "textBox", classic.color(QPalette::Base).name() } });

    QSaveFile file(QString::fromLocal8Bit(output));
    if (!file.open(QIODevice::WriteOnly)
        || file.write(QJsonDocument(forms).toJson(QJsonDocument::Compact)) < 0 || !file.commit()) {
        std::fprintf(stderr, "desktop_layout: cannot write %s\n", output.constData());
        return 1;
    }
    return 0;
}
