// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"

#include "accessible.h"
#include "boxes.h"
#include "fonts.h"
#include "form.h"
#include "graphics.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>

toolkit::TApplication* Application = nullptr;

namespace toolkit {

namespace {

// Qt aborts, with a core dump, when no platform plugin can start; and it
// says so in several lines. Keep what it says during start-up, and on the
// fatal one print one clear line and leave with 1.
QStringList startupMessages;

void startupMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtFatalMsg) {
        startupMessages << message;
        return;
    }
    const QByteArray display = qgetenv("DISPLAY");
    std::fprintf(stderr,
        "addendi: cannot open a window: no display could be reached (DISPLAY=%s, "
        "WAYLAND_DISPLAY=%s)\n",
        display.isEmpty() ? "unset" : display.constData(),
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? "unset"
                                                       : qgetenv("WAYLAND_DISPLAY").constData());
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

std::unique_ptr<TApplication> TApplication::Open(int& argc, char** argv)
{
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
    installItalian();
    // Every property its own, so that it stays itself under the
    // application's font.
    systemFont_ = QApplication::font();
    systemFont_.setResolveMask(QFont::AllPropertiesResolved);
    QApplication::setFont(systemFont_, "QMenu");
    title_ = titleFromExecutable(QCoreApplication::applicationFilePath());
    // The program ends when its main form closes, not when the last window does.
    QApplication::setQuitOnLastWindowClosed(false);
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.addendi.Addendi"));
}

void TApplication::installItalian()
{
    // Whatever the desktop's language, what Qt itself shows (a text box's
    // menu, a box's button) speaks the program's language.
    // Left to right whatever the language: a right-to-left one would mirror
    // the windows' fixed layouts. Set first, or Qt would read the direction
    // from the translation.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    qtTranslator_ = std::make_unique<QtItalian>();
    QCoreApplication::installTranslator(qtTranslator_.get());
}

TApplication::~TApplication()
{
    later_.clear();
    hiddenWithMain_.clear();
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
    TMessageDialog box(TMessageDialog::Kind::Error, Title(), errorBoxText(message));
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
        for (TForm* form : stacking()) {
            if (form != MainForm()) {
                hiddenWithMain_.emplace_back(form);
                form->hide();
            }
        }
    } else {
        // Bottom-most first, so the stacking comes back as it was. None of
        // them is activated: the user restored the main form, which comes
        // back in front and active, as if the user had clicked it.
        for (auto it = hiddenWithMain_.rbegin(); it != hiddenWithMain_.rend(); ++it) {
            if (!*it)
                continue;
            (*it)->setAttribute(Qt::WA_ShowWithoutActivating);
            (*it)->show();
            (*it)->setAttribute(Qt::WA_ShowWithoutActivating, false);
        }
        hiddenWithMain_.clear();
        if (TForm* main = MainForm()) {
            main->raise();
            main->activateWindow();
            formActivated(main);
        }
        // A box that was up comes back with the main form, in front of it.
        if (auto* box = qobject_cast<TMessageDialog*>(QApplication::activeModalWidget()))
            box->bringToFront();
    }
    minimizing_ = false;
}

} // namespace toolkit
