// The plain message box and the error box.
#include "test_form.h"

#include "../support/input.h"

#include <toolkit/application.h>
#include <toolkit/boxes.h>

#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Texts print as themselves when a check fails.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using namespace testinput;
using toolkit::TMessageDialog;
using Kind = TMessageDialog::Kind;

class Boxes : public testing::Test {
protected:
    std::unique_ptr<toolkit::TApplication> app = std::make_unique<toolkit::TApplication>();
    TestForm* form = nullptr;

    void SetUp() override
    {
        const QRect area = QGuiApplication::screens().back()->availableGeometry();
        Application->CreateForm(
            form, testFormLayout("A", { area.left() + 10, area.top() + 10, 200, 150 }));
        form->Show();
        ASSERT_TRUE(waitActive(form));
    }

    void TearDown() override { toolkit::setBoxHook({}); }

    static void open(Kind kind, const QString& text)
    {
        if (kind == Kind::Message)
            ShowMessage(text);
        else
            Application->ShowException(text);
    }

    // The box as built, sized but not shown, handed to `look`.
    static void built(
        Kind kind, const QString& text, const std::function<void(TMessageDialog&)>& look)
    {
        bool seen = false;
        toolkit::setBoxHook([&](TMessageDialog& box) {
            box.adjustSize();
            look(box);
            seen = true;
        });
        open(kind, text);
        toolkit::setBoxHook({});
        EXPECT_TRUE(seen);
    }

    // The box run for real: `look` sees it on screen, then `key` closes it.
    void run(Kind kind, const QString& text, Qt::Key key, const std::function<void(QDialog&)>& look)
    {
        bool closed = false;
        QTimer::singleShot(0, form, [&] {
            ASSERT_TRUE(waitFor([] { return QApplication::activeModalWidget() != nullptr; }));
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(waitActive(box));
            EXPECT_TRUE(waitFor([box] { return box->windowHandle()->isExposed(); }));
            look(*box);
            press(key);
            closed = waitFor([box] { return !box->isVisible(); });
            if (!closed)
                box->done(0);
        });
        open(kind, text);
        EXPECT_TRUE(closed) << "the key did not close the box";
    }
};

// Stands for Qt's Italian translation, with a word of its own so that it shows.
class QtTranslation : public QTranslator {
public:
    QString translate(
        const char* context, const char* source, const char* = nullptr, int = -1) const override
    {
        if (qstrcmp(context, "QPlatformTheme") == 0 && qstrcmp(source, "OK") == 0)
            return QStringLiteral("Va bene");
        return {};
    }
    bool isEmpty() const override { return false; }
};

TEST_F(Boxes, OkIsQtsStandardButtonInQtsTranslation)
{
    QtTranslation translation;
    QCoreApplication::installTranslator(&translation);
    for (const Kind kind : { Kind::Message, Kind::Error }) {
        built(kind, QStringLiteral("a&b"), [&](TMessageDialog& box) {
            auto* ok = box.findChild<QPushButton*>(QStringLiteral("OK"));
            ASSERT_NE(ok, nullptr);
            EXPECT_EQ(ok->text(), "Va bene");
            EXPECT_TRUE(ok->icon().isNull()) << "words only, as on the program's other buttons";
            EXPECT_TRUE(ok->isDefault());
            auto* text = box.findChild<QWidget*>(QStringLiteral("Text"));
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->accessibleName(), kind == Kind::Message ? "ab" : "a&b.");
            auto* icon = box.findChild<QWidget*>(QStringLiteral("Icon"));
            EXPECT_EQ(icon != nullptr, kind == Kind::Error);
            if (icon) {
                EXPECT_EQ(icon->accessibleName(), "Errore");
            }
        });
    }
    run(Kind::Message, QStringLiteral("ciao"), Qt::Key_Return, [](QDialog& box) {
        EXPECT_EQ(box.findChild<QPushButton*>(QStringLiteral("OK"))->text(), "Va bene");
    });
    QCoreApplication::removeTranslator(&translation);
}

} // namespace
