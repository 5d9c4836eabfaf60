// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colors.h"

#include <QElapsedTimer>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

class QApplication;
class QTranslator;

namespace toolkit {

class TForm;

// A failure an event handler raises for the error box, its message whole:
// what() would end it at a first NUL.
class Exception : public std::exception {
public:
    explicit Exception(QString message);

    const QString& Message() const { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// "MYDRILL.EXE" -> "Mydrill": the file name without its folder, cut at its
// first ".", the first letter upper case and the rest lower case.
QString titleFromExecutable(const QString& path);

// The application object: the title, the icon, the forms in the order they
// were created (the first is the main form), and the program's own record of
// which form is active and how the forms are stacked. Window managers differ
// on both, so the record decides which form's activation event runs.
class TApplication : public QObject {
    Q_OBJECT

public:
    // What the program calls, in the toolkit's names.

    // Opens the windowing system and the application object. First it
    // answers --help, with `description`, and --version, with the
    // application version, and refuses any other argument but Qt's own
    // options: each ends the program. Of Qt's options those that would
    // change what the windows show are dropped. Where no window can be
    // opened it says why in one line on standard error and ends the
    // program with exit code 1.
    static std::unique_ptr<TApplication> Open(int& argc, char** argv, const QString& description);

    // Over a QApplication that already exists (the tests make their own).
    TApplication();
    ~TApplication() override;

    // Creates a form; once a main form exists, in the program's own start-up
    // (defersDressing()), only when the first event handler is about to run
    // (finishStartUp()): none can show the form before. Until then
    // `reference` stays null. Its timers beat from this call all the same,
    // and once it is made it raises at once the ticks that fell before.
    template <class F, class... Arguments> void CreateForm(F*& reference, Arguments... arguments)
    {
        auto create = [this,
                          &reference,
                          asked = clock(),
                          arguments = std::make_tuple(std::move(arguments)...)] {
            const auto outer = std::exchange(askedAt_, asked);
            reference = std::apply([](auto&... given) { return new F(given...); }, arguments);
            askedAt_ = outer;
            adopt(reference);
        };
        if (defersDressing_ && MainForm())
            later_.push_back(std::move(create));
        else
            create();
    }
    // Shows the main form and runs the event loop until the main form closes.
    int Run();

    QString Title() const { return title_; }
    void SetIcon(const QString& path);
    TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front(); }
    TForm* ActiveForm() const;
    void ShowException(const QString& message);

public:
    // The toolkit's own machinery, named in Qt's style: for its forms,
    // controls and layouts, and for its tests.

    // Runs an event handler. A failure it does not catch ends the handler
    // and is shown in the error box; the program goes on.
    void dispatch(const std::function<void()>& handler);

    // Visible forms, top-most first.
    std::vector<TForm*> stacking() const;

    // The program's own start-up, set by Open(): what the main form's first
    // frame does not show is made later: the dressing of the main form's
    // hidden controls right after that frame (TForm::dress), the other
    // forms at the first event handler (CreateForm).
    bool defersDressing() const { return defersDressing_; }
    void setDefersDressing(bool defers) { defersDressing_ = defers; }
    // Makes all of that now; run before every event handler.
    void finishStartUp();

    // The desktop's own font, in which Qt draws what it makes itself: the
    // boxes, the text boxes' context menus. The application's default is
    // the main form's, given here by TForm::applyLayout.
    QFont systemFont() const { return systemFont_; }
    void setMainFormFont(const QFont& font);

    // The texts the program's windows draw, by their colours: the system
    // palette is chosen for them and for the boxes' (choosePalette()), now
    // and whenever the desktop's palette changes.
    void setDrawnTexts(std::vector<DrawnText> texts);

    // Milliseconds on the program's clock, which starts with the
    // application object; tests may give their own.
    qint64 clock() const { return clock_ ? clock_() : started_.elapsed(); }
    void setClock(std::function<qint64()> clock) { clock_ = std::move(clock); }
    // When the form being made was asked for; otherwise now. Its timers
    // beat from then.
    qint64 askedAt() const { return askedAt_ ? *askedAt_ : clock(); }

    // Logical dots per inch of the desktop; tests may set their own.
    int density() const;
    void setDensity(std::optional<int> dotsPerInch) { density_ = dotsPerInch; }

    // Called by the forms.
    void formActivated(TForm* form);
    void formHidden(TForm* form);
    void mainFormMinimized(bool minimized);

signals:
    // The system palette was chosen anew, and every widget painted with it.
    void systemPaletteChosen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void adopt(TForm* form);
    void followDesktop();

    std::unique_ptr<QApplication> ownQApplication_;
    std::unique_ptr<QTranslator> qtTranslator_;
    QString title_;
    std::vector<TForm*> forms_;
    std::vector<std::function<void()>> later_;
    std::vector<TForm*> stacking_;
    QPointer<TForm> active_;
    // While the main form is minimised: the forms as they were stacked,
    // top-most first, and the one that was active.
    std::vector<QPointer<TForm>> stackingBeforeMinimizing_;
    QPointer<TForm> activeBeforeMinimizing_;
    bool minimizing_ = false;
    std::optional<int> density_;
    bool defersDressing_ = false;
    QFont systemFont_;
    std::vector<DrawnText> drawnTexts_;
    // A change of the desktop's palette waits to be followed.
    bool paletteChanged_ = false;
    QElapsedTimer started_;
    std::function<qint64()> clock_;
    std::optional<qint64> askedAt_;
};

} // namespace toolkit

extern toolkit::TApplication* Application;

// What the windows call, in the toolkit's names: the message box with `text`.
void ShowMessage(const QString& text);
