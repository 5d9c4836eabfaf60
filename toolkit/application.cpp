// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"

#include "accessible.h"
#include "boxes.h"
#include "colors.h"
#include "fonts.h"
#include "form.h"
#include "graphics.h"
#include "timer.h"
#include "window_system.h"

#include <QApplication>
#include <QByteArrayView>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QScreen>
#include <QTranslator>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <vector>

toolkit::TApplication* Application = nullptr;

namespace toolkit {

namespace {

// Qt aborts, with a core dump, when no platform plugin can start; and it
// says so in several lines. Keep what it says during start-up, and on the
// fatal one print one clear line and leave with 1.
QStringList startupMessages;

QString environmentShown(const char* name)
{
    return qEnvironmentVariableIsEmpty(name) ? QStringLiteral("non impostata")
                                             : qEnvironmentVariable(name);
}

// Why no platform plugin started, from what Qt said on the way: a plugin
// that Qt found but could not start had no display to open; one it did not
// find is not installed, whatever the display. Qt's own words are English:
// only the names of the plugins and variables are taken from them.
QString startupFailure(const QString& fatal)
{
    static const QRegularExpression notFound(
        QStringLiteral("Could not find the Qt platform plugin \"([^\"]*)\""));
    static const QRegularExpression installed(
        QStringLiteral("Available platform plugins are: ([^\n]*[^.\n])"));
    QStringList missing;
    bool foundButFailed = false;
    for (const QString& message : std::as_const(startupMessages)) {
        if (const auto match = notFound.match(message); match.hasMatch())
            missing << u'"' + match.captured(1) + u'"';
        foundButFailed = foundButFailed || message.contains(u"even though it was found");
    }
    QStringList causes;
    if (foundButFailed || missing.isEmpty())
        causes << QStringLiteral("nessuno schermo raggiungibile (DISPLAY=%1, WAYLAND_DISPLAY=%2)")
                      .arg(environmentShown("DISPLAY"), environmentShown("WAYLAND_DISPLAY"));
    if (!missing.isEmpty()) {
        // Qt lists the plugins it has only when it has some.
        const auto match = installed.match(fatal);
        causes << QStringLiteral("manca il plugin di piattaforma Qt %1 (%2)")
                      .arg(missing.join(QStringLiteral(" o ")),
                          match.hasMatch() ? QStringLiteral("Qt ha: ") + match.captured(1)
                                           : QStringLiteral("Qt non ne ha nessuno"));
    }
    return causes.join(QStringLiteral(" e "));
}

void startupMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtFatalMsg) {
        startupMessages << message;
        return;
    }
    std::fprintf(stderr,
        "addendi: impossibile aprire una finestra: %s\n",
        qUtf8Printable(startupFailure(message)));
    std::fflush(stderr);
    std::_Exit(1);
}

// Qt's own Italian texts, read from their file the first time Qt asks for
// one (a text box's menu, a box's button): the first frame shows none.
class QtItalian : public QTranslator {
public:
    QString translate(const char* context,
        const char* source,
        const char* disambiguation = nullptr,
        int n = -1) const override
    {
        if (!read_) {
            read_ = true;
            found_ = texts_.load(QLocale(QLocale::Italian, QLocale::Italy),
                QStringLiteral("qtbase"),
                QStringLiteral("_"),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        }
        return found_ ? texts_.translate(context, source, disambiguation, n) : QString();
    }

    // Never empty to Qt, which would otherwise not ask it.
    bool isEmpty() const override { return false; }

private:
    mutable bool read_ = false;
    mutable bool found_ = false;
    mutable QTranslator texts_;
};

// Whatever the desktop's language, what Qt itself shows (a text box's
// menu, a box's button, the command line's help) speaks the program's.
std::unique_ptr<QTranslator> installItalian()
{
    auto translator = std::make_unique<QtItalian>();
    QCoreApplication::installTranslator(translator.get());
    return translator;
}

// Qt's own options, which QApplication takes out of the command line as it
// starts (QGuiApplication's, QApplication's and its X11 platform's), are
// let through as they are, but for those that would change what the
// windows show: their title, icon, place or style. Those are taken out
// here. -reverse goes through, as the layout direction is kept anyway;
// QCoreApplication takes out -qmljsdebugger itself.
struct QtOption {
    const char* name;
    bool takesValue;
    bool changesTheWindows;
};
constexpr QtOption qtOptions[] = {
    { "platform", true, false },
    { "platformpluginpath", true, false },
    { "platformtheme", true, false },
    { "plugin", true, false },
    { "qwindowgeometry", true, true },
    { "qwindowicon", true, true },
    { "qwindowtitle", true, true },
    { "reverse", false, false },
    { "session", true, false },
    { "testability", false, false },
    { "style", true, true },
    { "stylesheet", true, true },
    { "widgetcount", false, false },
    { "display", true, false },
    { "geometry", true, true },
    { "title", true, true },
    { "icon", true, true },
    { "name", true, false },
    { "visual", true, false },
    { "sync", false, false },
    { "nograb", false, false },
    { "dograb", false, false },
};

// Takes the options that would change the windows out of the command line,
// with their values. Run on a command line the parser has taken whole.
void dropOptionsThatChangeTheWindows(int& argc, char** argv)
{
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        // "-style fusion", "--style fusion", "-style=fusion".
        QByteArrayView name(argv[i]);
        name = name.sliced(name.startsWith("--") ? 2 : name.startsWith('-') ? 1 : 0);
        const qsizetype equals = name.indexOf('=');
        if (equals >= 0)
            name.truncate(equals);
        const auto option = std::find_if(std::begin(qtOptions),
            std::end(qtOptions),
            [name](const QtOption& qt) { return name == qt.name; });
        if (argv[i][0] != '-' || option == std::end(qtOptions) || !option->changesTheWindows) {
            argv[kept++] = argv[i];
            continue;
        }
        if (option->takesValue && equals < 0)
            ++i;
    }
    argc = kept;
    argv[argc] = nullptr;
}

// --help and --version are answered, and what the program does not take
// is refused, before any window system is opened: neither needs a display,
// and a mistyped option is not taken for a missing display.
void answerCommandLine(int& argc, char** argv, const QString& description)
{
    if (argc < 2)
        return;
    QString answer;
    QString refusal;
    {
        // On a copy: QApplication, made later, must still find Qt's options.
        int count = argc;
        std::vector<char*> arguments(argv, argv + argc + 1);
        const QCoreApplication core(count, arguments.data());
        const auto translator = installItalian();
        QCommandLineParser parser;
        // "-platform" is one option, as Qt reads it, not eight letters.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.setApplicationDescription(description);
        // Not addHelpOption(): its --help-all would find no Qt options
        // without a QApplication, and Qt 6.4 has no Italian for its words.
        const QCommandLineOption help({ QStringLiteral("h"), QStringLiteral("help") },
            QStringLiteral("Mostra questa guida."));
        parser.addOption(help);
        const QCommandLineOption version = parser.addVersionOption();
        for (const QtOption& qt : qtOptions) {
            QCommandLineOption option(QString::fromLatin1(qt.name),
                QString(),
                qt.takesValue ? QStringLiteral("valore") : QString());
            option.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(option);
        }
        if (!parser.parse(QCoreApplication::arguments()))
            refusal = parser.errorText();
        else if (parser.isSet(help))
            answer = parser.helpText();
        else if (parser.isSet(version))
            answer = QCoreApplication::applicationName() + u' '
                + QCoreApplication::applicationVersion() + u'\n';
        else if (!parser.positionalArguments().isEmpty())
            refusal = QStringLiteral("Argomento inatteso '%1'.")
                          .arg(parser.positionalArguments().constFirst());
    }
    if (!refusal.isEmpty()) {
        std::fprintf(stderr, "addendi: %s\n", qUtf8Printable(refusal));
        std::exit(1);
    }
    if (!answer.isEmpty()) {
        std::fputs(qUtf8Printable(answer), stdout);
        std::exit(0);
    }
    dropOptionsThatChangeTheWindows(argc, argv);
}

} // namespace

Exception::Exception(QString message)
    : message_(std::move(message))
    , utf8_(message_.toUtf8())
{
}

QString titleFromExecutable(const QString& path)
{
    QString name = QFileInfo(path).fileName();
    name.truncate(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
    if (name.isEmpty())
        return name;
    return name.left(1).toUpper() + name.mid(1).toLower();
}

std::unique_ptr<TApplication> TApplication::Open(int& argc, char** argv, const QString& description)
{
    answerCommandLine(argc, argv, description);
    preferX11(argc, argv);
    const QtMessageHandler previous = qInstallMessageHandler(startupMessageHandler);
    auto qapp = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    for (const QString& message : std::as_const(startupMessages))
        std::fprintf(stderr, "%s\n", qUtf8Printable(message));
    startupMessages.clear();

    auto application = std::make_unique<TApplication>();
    application->ownQApplication_ = std::move(qapp);
    application->setDefersDressing(true);
    return application;
}

TApplication::TApplication()
{
    Application = this;
    installAccessibleInterfaces();
    installFontSubstitutes();
    // The layouts are drawn left to right for texts in Italian: neither
    // Qt's -reverse nor a right-to-left language of the desktop turns them.
    // Set before Qt's texts are installed, or Qt would read the direction
    // from their translation.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    qtTranslator_ = installItalian();
    started_.start();
    // The application's palette stays the desktop's, which the platform
    // theme keeps up to date: the windows are painted with the system
    // palette chosen from it.
    setDrawnTexts({});
    qApp->installEventFilter(this);
    // Every property its own, so that it stays itself under the
    // application's font.
    systemFont_ = QApplication::font();
    systemFont_.setResolveMask(QFont::AllPropertiesResolved);
    title_ = titleFromExecutable(QCoreApplication::applicationFilePath());
    // The program ends when its main form closes, not when the last window does.
    QApplication::setQuitOnLastWindowClosed(false);
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.addendi.Addendi"));
}

bool TApplication::eventFilter(QObject* watched, QEvent* event)
{
    // The forms start from the system palette; every other window, a box or
    // the menu Qt opens on a text box, takes it when it is first polished.
    if (event->type() == QEvent::Polish) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->isWindow() && !widget->testAttribute(Qt::WA_SetPalette))
            paintAgain(widget);
    }
    // Followed once the change is done: qt6ct, for one, then sets the
    // desktop's palette on every widget.
    if (event->type() == QEvent::ApplicationPaletteChange && watched == qApp && !paletteChanged_) {
        paletteChanged_ = true;
        QMetaObject::invokeMethod(this, &TApplication::followDesktop, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void TApplication::setDrawnTexts(std::vector<DrawnText> texts)
{
    drawnTexts_ = std::move(texts);
    const std::span<const DrawnText> boxes = boxTexts();
    drawnTexts_.insert(drawnTexts_.end(), boxes.begin(), boxes.end());
    followDesktop();
}

void TApplication::followDesktop()
{
    paletteChanged_ = false;
    setSystemPalette(choosePalette(QGuiApplication::palette(), drawnTexts_));
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget* widget : widgets)
        paintAgain(widget);
    emit systemPaletteChosen();
}

TApplication::~TApplication()
{
    later_.clear();
    stackingBeforeMinimizing_.clear();
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it)
        delete *it;
    forms_.clear();
    stacking_.clear();
    if (Application == this)
        Application = nullptr;
    QApplication::setFont(systemFont_);
    if (qtTranslator_)
        QCoreApplication::removeTranslator(qtTranslator_.get());
    qtTranslator_.reset();
    // The forms go before the QApplication they live in.
    ownQApplication_.reset();
}

int TApplication::Run()
{
    if (TForm* main = MainForm())
        main->Show();
    return QApplication::exec();
}

void TApplication::SetIcon(const QString& path)
{
    // From the picture itself: an icon given a file name loads every image
    // format plugin to find its reader.
    QApplication::setWindowIcon(QIcon(sharpPicture(path, qApp->devicePixelRatio())));
}

TForm* TApplication::ActiveForm() const
{
    return active_.data();
}

std::vector<TForm*> TApplication::stacking() const
{
    std::vector<TForm*> visible;
    std::copy_if(stacking_.begin(), stacking_.end(), std::back_inserter(visible), [](TForm* form) {
        return form->isVisible();
    });
    return visible;
}

void TApplication::setMainFormFont(const QFont& font)
{
    QApplication::setFont(font);
    // Set after it, as the application's font clears the fonts of classes:
    // the menus Qt opens and the boxes keep the desktop's.
    QApplication::setFont(systemFont_, "QMenu");
    QApplication::setFont(systemFont_, TMessageDialog::staticMetaObject.className());
}

void TApplication::finishStartUp()
{
    auto later = std::move(later_);
    later_.clear();
    for (const auto& create : later)
        create();
    if (TForm* main = MainForm())
        main->dressAll();
}

void TApplication::dispatch(const std::function<void()>& handler)
{
    // Handlers show the other forms and the main form's hidden controls,
    // and change them.
    finishStartUp();
    try {
        handler();
    } catch (const Exception& failure) {
        ShowException(failure.Message());
    } catch (const std::exception& failure) {
        ShowException(QString::fromUtf8(failure.what()));
    }
}

void TApplication::ShowException(const QString& message)
{
    TMessageDialog box(TMessageDialog::Kind::Error, Title(), errorBoxText(message), ActiveForm());
    runBox(box);
}

int TApplication::density() const
{
    if (density_)
        return *density_;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96;
}

void TApplication::adopt(TForm* form)
{
    forms_.push_back(form);
    form->setMainForm(forms_.size() == 1);
    for (TTimer* timer : form->findChildren<TTimer*>())
        timer->catchUp();
}

void TApplication::formActivated(TForm* form)
{
    std::erase(stacking_, form);
    stacking_.insert(stacking_.begin(), form);
    if (active_ == form)
        return;
    active_ = form;
    form->activated();
}

void TApplication::formHidden(TForm* form)
{
    if (minimizing_ || form != active_)
        return;
    // The top-most form still on screen takes over, as it would on Windows.
    for (TForm* next : stacking()) {
        if (next != form) {
            next->activateWindow();
            formActivated(next);
            return;
        }
    }
}

void TApplication::mainFormMinimized(bool minimized)
{
    minimizing_ = true;
    if (minimized) {
        // The window manager may give the main form the focus back before
        // the restore is seen here: what was active is kept now.
        activeBeforeMinimizing_ = active_;
        stackingBeforeMinimizing_.clear();
        for (TForm* form : stacking()) {
            stackingBeforeMinimizing_.emplace_back(form);
            if (form != MainForm())
                form->hide();
        }
    } else {
        // Bottom-most first, each shown without activating and raised: the
        // stacking comes back as it was, wherever the window manager puts
        // a window it maps unfocused. Then the form that was active is
        // again; when the window manager gave the main form the focus on
        // the way, that is a move between forms and runs the activation.
        for (auto it = stackingBeforeMinimizing_.rbegin(); it != stackingBeforeMinimizing_.rend();
             ++it) {
            TForm* form = *it;
            if (!form)
                continue;
            if (!form->isVisible()) {
                form->setAttribute(Qt::WA_ShowWithoutActivating);
                form->show();
                form->setAttribute(Qt::WA_ShowWithoutActivating, false);
            }
            form->raise();
        }
        stackingBeforeMinimizing_.clear();
        TForm* active = activeBeforeMinimizing_ && activeBeforeMinimizing_->isVisible()
            ? activeBeforeMinimizing_.data()
            : MainForm();
        if (active) {
            active->activateWindow();
            formActivated(active);
        }
        // A box that was up comes back with the main form, in front of it.
        if (auto* box = qobject_cast<TMessageDialog*>(QApplication::activeModalWidget()))
            box->bringToFront();
    }
    minimizing_ = false;
}

} // namespace toolkit

void ShowMessage(const QString& text)
{
    toolkit::TMessageDialog box(toolkit::TMessageDialog::Kind::Message,
        Application->Title(),
        text,
        Application->ActiveForm());
    toolkit::runBox(box);
}
