// SPDX-License-Identifier: GPL-3.0-or-later
// The plain message box and the error box on screens of several sizes: the
// same tests run on the offscreen platform's own screen and on each screen
// set in screens/ (see CMakeLists.txt), the form always on the last screen.
#include "test_form.h"

#include <support/boxes.h>
#include <support/event_loop.h>
#include <support/input.h>
#include <support/row_name.h>

#include <toolkit/application.h>
#include <toolkit/boxes.h>

#include <QAbstractScrollArea>
#include <QDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTextLayout>
#include <QTranslator>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>

namespace {

using namespace testinput;
using toolkit::TMessageDialog;
using Kind = TMessageDialog::Kind;

QString digits(int count)
{
    QString text;
    for (int i = 1; i <= count; ++i)
        text += QChar(u'0' + i % 10);
    return text;
}

// The rejection a child gets for a second number that is not one.
QString notANumber(const QString& typed)
{
    return u' ' + typed + QStringLiteral("  non è un numero!");
}

QString repeated(const QString& part, int times)
{
    QString text;
    for (int i = 0; i < times; ++i)
        text += part;
    return text;
}

// How much darker than the paper the pixels are, summed over the image: the
// same for a text drawn on one line as wrapped onto several, as long as no
// character is lost, cut or doubled.
double inkOf(const QImage& image, QRgb paper)
{
    double ink = 0;
    const int background = qGray(paper);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += std::max(0, background - qGray(image.pixel(x, y)));
    return ink;
}

// `text` drawn on one line as a label draws it ("&" marks the next
// character) or exactly as it is.
QImage oneLine(const QString& text,
    bool accelerators,
    const QFont& font,
    QColor ink,
    QColor paper,
    qreal pixelRatio)
{
    const QFontMetrics metrics(font);
    const QSize size(metrics.horizontalAdvance(text) + 8, metrics.height() + 4);
    QImage image(size * pixelRatio, QImage::Format_RGB32);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(paper);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(ink);
    int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    if (accelerators)
        flags |= Qt::TextShowMnemonic;
    painter.drawText(QRect(QPoint(2, 2), size), flags, text);
    return image;
}

class Boxes : public testing::Test {
protected:
    std::unique_ptr<toolkit::TApplication> app = std::make_unique<toolkit::TApplication>();
    TestForm* form = nullptr;

    void SetUp() override
    {
        // On the last screen, so that with two screens a box must follow the
        // active form to the second one.
        const QRect area = QGuiApplication::screens().back()->availableGeometry();
        Application->CreateForm(
            form, testFormLayout("A", { area.left() + 10, area.top() + 10, 200, 150 }));
        form->Show();
        ASSERT_TRUE(waitActive(form));
    }

    QScreen* screen() const { return form->screen(); }
    int halfScreen() const { return screen()->geometry().width() / 2; }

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
        const testsupport::BoxHookScope hook([&](TMessageDialog& box) {
            box.adjustSize();
            look(box);
            seen = true;
        });
        open(kind, text);
        EXPECT_TRUE(seen);
    }

    // The box run for real: `look` sees it on screen, then `key` closes it.
    static void run(
        Kind kind, const QString& text, Qt::Key key, const std::function<void(QDialog&)>& look)
    {
        testsupport::answerModalBox([&](QDialog& box) {
            EXPECT_TRUE(waitFor([&box] { return box.windowHandle()->isExposed(); }));
            look(box);
            press(key);
        });
        open(kind, text);
    }

    // What the box adds around its text when nothing but the text is wide.
    int chrome(Kind kind) const
    {
        int chrome = 0;
        built(kind, QStringLiteral("Il secondo numero non va bene"), [&](TMessageDialog& box) {
            chrome = box.width() - box.findChild<QWidget*>(QStringLiteral("Text"))->width();
        });
        return chrome;
    }
};

struct Wrapped {
    const char* name;
    Kind kind;
    QString text;
};

class BoxText : public Boxes, public testing::WithParamInterface<Wrapped> { };

// The lines a text box would wrap `text` into.
QStringList textBoxLines(const QString& text, const QFont& font, int width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.append(text.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    return lines;
}

TEST_P(BoxText, WrapsToHalfTheScreenAndShowsEveryCharacter)
{
    const Wrapped& row = GetParam();
    const int chrome = this->chrome(row.kind);
    built(row.kind, row.text, [&](TMessageDialog& box) {
        auto* text = box.findChild<QWidget*>(QStringLiteral("Text"));
        ASSERT_NE(text, nullptr);
        EXPECT_LE(text->width(), halfScreen());
        EXPECT_LE(box.width(), halfScreen() + chrome);

        const QString shown = box.shownText();
        const QFontMetrics metrics(text->font());
        const QStringList lines = box.shownLines();
        EXPECT_EQ(lines.join(QString()), shown) << "every character, once, in order";
        EXPECT_EQ(lines, textBoxLines(shown, text->font(), text->width()))
            << "wrapped as a text box of that width wraps it";
        if (metrics.horizontalAdvance(shown) > halfScreen()) {
            EXPECT_GE(text->height(), 2 * metrics.height()) << "the text wraps";
        }
        EXPECT_GE(text->height(), static_cast<int>(lines.size()) * metrics.height());
        const QColor paper = text->palette().color(text->backgroundRole());
        const QImage drawn = text->grab().toImage();
        const QImage expected = oneLine(box.text(),
            row.kind == Kind::Message,
            text->font(),
            text->palette().color(QPalette::WindowText),
            paper,
            drawn.devicePixelRatio());
        const double ink = inkOf(drawn, paper.rgb());
        const double inkOnOneLine = inkOf(expected, paper.rgb());
        EXPECT_NEAR(ink, inkOnOneLine, inkOnOneLine * 0.03)
            << "the characters drawn are those of the text on one line";
    });
}

INSTANTIATE_TEST_SUITE_P(Texts,
    BoxText,
    testing::Values(
        Wrapped { "second_number_of_200_digits", Kind::Message, notANumber(digits(200)) },
        Wrapped { "second_number_of_400_digits", Kind::Message, notANumber(digits(400)) },
        Wrapped { "first_number_of_400_digits",
            Kind::Error,
            u'\'' + digits(400) + QStringLiteral("x' is not a valid integer value") },
        Wrapped {
            "words", Kind::Message, repeated(QStringLiteral("tre più quattro fa sette "), 30) },
        Wrapped { "accelerators_inside_a_long_word",
            Kind::Message,
            digits(700) + QStringLiteral("&&&7") + digits(700) },
        Wrapped { "long_word_after_words_starts_a_line",
            Kind::Message,
            QStringLiteral("non è ") + digits(1500) + QStringLiteral(" fine della frase") },
        Wrapped { "long_word_after_a_space_fills_the_first_line",
            Kind::Message,
            u' ' + digits(1500) + QStringLiteral("  non è un numero!") },
        Wrapped {
            "long_word_after_a_hyphen", Kind::Message, QStringLiteral("meno-") + digits(1500) },
        Wrapped { "two_long_words", Kind::Error, digits(1500) + u' ' + digits(1500) },
        Wrapped { "accented_letters_stay_whole",
            Kind::Message,
            repeated(QStringLiteral("e\u0301"), 800) + QStringLiteral(" fine") },
        Wrapped { "characters_beyond_sixteen_bits",
            Kind::Error,
            repeated(QString::fromUtf8("\xF0\x9D\x9F\x99"), 800) },
        Wrapped { "message_accelerators", Kind::Message, QStringLiteral("a&b && c") },
        Wrapped { "error_shows_every_ampersand", Kind::Error, QStringLiteral("a&b && c&") }),
    RowName {});

struct OnScreen {
    const char* name;
    Kind kind;
    QString text;
    Qt::Key key;
};

class BoxOnScreen : public Boxes, public testing::WithParamInterface<OnScreen> { };

TEST_P(BoxOnScreen, IsCentredWhollyOnScreenWithOkInReach)
{
    const OnScreen& row = GetParam();
    run(row.kind, row.text, row.key, [&](QDialog& box) {
        const QRect area = screen()->availableGeometry();
        EXPECT_EQ(box.screen(), screen()) << "the box opens on the active form's screen";
        const QRect frame = box.frameGeometry();
        EXPECT_TRUE(area.contains(frame)) << "frame " << frame.x() << "," << frame.y() << " "
                                          << frame.width() << "x" << frame.height();
        EXPECT_LE(std::abs(frame.center().x() - area.center().x()), 1);
        EXPECT_LE(std::abs(frame.center().y() - area.center().y()), 1);

        auto* ok = box.findChild<QPushButton*>(QStringLiteral("OK"));
        ASSERT_NE(ok, nullptr);
        EXPECT_TRUE(ok->isVisible());
        EXPECT_TRUE(ok->hasFocus()) << "Space presses it too";
        EXPECT_TRUE(area.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size())));

        auto* text = box.findChild<QWidget*>(QStringLiteral("Text"));
        ASSERT_NE(text, nullptr);
        EXPECT_LE(text->width(), halfScreen());
        // The whole text shows; only one taller than the screen can hold
        // scrolls, in a box as tall as the screen, to its last line.
        auto* scroller = box.findChild<QAbstractScrollArea*>();
        ASSERT_NE(scroller, nullptr);
        const int showing = scroller->viewport()->height();
        if (scroller->verticalScrollBar()->isVisible()) {
            EXPECT_GT(text->height(), showing);
            EXPECT_EQ(frame.height(), area.height())
                << "the text scrolls in a box shorter than the screen";
            EXPECT_EQ(scroller->verticalScrollBar()->maximum() + showing, text->height());
        } else {
            EXPECT_GE(showing, text->height()) << "the text is cut";
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Texts,
    BoxOnScreen,
    testing::Values(
        OnScreen { "short_message", Kind::Message, QStringLiteral("ciao"), Qt::Key_Return },
        OnScreen { "short_error",
            Kind::Error,
            QStringLiteral("'x' is not a valid integer value"),
            Qt::Key_Escape },
        OnScreen {
            "second_number_of_200_digits", Kind::Message, notANumber(digits(200)), Qt::Key_Return },
        OnScreen {
            "second_number_of_400_digits", Kind::Message, notANumber(digits(400)), Qt::Key_Escape },
        OnScreen { "first_number_of_400_digits",
            Kind::Error,
            u'\'' + digits(400) + QStringLiteral("x' is not a valid integer value"),
            Qt::Key_Return },
        OnScreen { "words",
            Kind::Message,
            repeated(QStringLiteral("tre più quattro fa sette "), 30),
            Qt::Key_Escape },
        OnScreen {
            "pasted_2000_letters", Kind::Message, notANumber(QString(2000, u'x')), Qt::Key_Return },
        OnScreen { "pasted_3000_letters_in_the_error_box",
            Kind::Error,
            u'\'' + QString(3000, u'x') + QStringLiteral("' is not a valid integer value"),
            Qt::Key_Escape },
        OnScreen { "pasted_10000_letters",
            Kind::Message,
            notANumber(QString(10000, u'x')),
            Qt::Key_Escape },
        OnScreen {
            "pasted_100000_digits", Kind::Message, notANumber(digits(100000)), Qt::Key_Return },
        OnScreen { "pasted_100000_digits_in_the_error_box",
            Kind::Error,
            u'\'' + digits(100000) + QStringLiteral("x' is not a valid integer value"),
            Qt::Key_Escape },
        OnScreen { "one_megabyte_of_words",
            Kind::Message,
            repeated(QStringLiteral("tre più quattro fa sette "), (1 << 20) / 25),
            Qt::Key_Escape },
        OnScreen { "one_megabyte_of_digits_in_the_error_box",
            Kind::Error,
            u'\'' + digits(1 << 20) + QStringLiteral("x' is not a valid integer value"),
            Qt::Key_Return }),
    RowName {});

// However short its text, a box leaves its title bar room for the whole
// caption in the desktop's title font and, beside it, at least a close
// button as wide as the title bar is high; the screen allowing.
TEST_F(Boxes, IsAsWideAsItsCaptionNeeds)
{
    const QString caption = QStringLiteral("Addizioni e sottrazioni");
    const QFontMetrics title(QFontDatabase::systemFont(QFontDatabase::TitleFont));
    for (const Kind kind : { Kind::Message, Kind::Error }) {
        TMessageDialog box(kind, caption, QStringLiteral("a"));
        box.adjustSize();
        QStyleOptionTitleBar bar;
        bar.initFrom(&box);
        const int button = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, &box);
        EXPECT_GE(box.frameGeometry().width(),
            std::min(
                title.horizontalAdvance(caption) + button, screen()->availableGeometry().width()));
    }
}

// A compositor keeps a box with its window, and modal, when the box names
// it: the form that was active, here the second of two.
TEST_F(Boxes, BelongToTheActiveForm)
{
    const QRect area = screen()->availableGeometry();
    TestForm* other = nullptr;
    Application->CreateForm(
        other, testFormLayout("B", { area.left() + 220, area.top() + 10, 200, 150 }));
    other->Show();
    ASSERT_TRUE(waitActive(other));
    for (const Kind kind : { Kind::Message, Kind::Error }) {
        run(kind, QStringLiteral("ciao"), Qt::Key_Return, [&](QDialog& box) {
            EXPECT_EQ(box.windowHandle()->transientParent(), other->windowHandle());
        });
    }
}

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

// Texts made at random of runs of characters that wrap in different ways:
// digits, letters, spaces, punctuation that joins or splits words, a
// no-break space, a letter with a combining accent, an ideograph, and "&".
TEST_F(Boxes, RandomTextsKeepEveryCharacterWithinTheWidth)
{
    const QStringList pieces { "1",
        "a",
        " ",
        "  ",
        "-",
        "'",
        ".",
        "/",
        "(",
        "%",
        "&",
        "&&",
        QString(QChar(0xA0)),
        QStringLiteral("e\u0301"),
        QString(QChar(0x4E00)) };
    std::mt19937 random(2024);
    const auto below
        = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 100; ++round) {
        QString text;
        for (int part = below(12); part >= 0; --part) {
            const int times = below(3) == 0 ? 300 + below(1500) : 1 + below(8);
            text += repeated(pieces[below(static_cast<int>(pieces.size()))], times);
        }
        const Kind kind = round % 2 ? Kind::Message : Kind::Error;
        built(kind, text, [&](TMessageDialog& box) {
            auto* shown = box.findChild<QWidget*>(QStringLiteral("Text"));
            const QStringList lines = box.shownLines();
            EXPECT_EQ(lines.join(QString()), box.shownText()) << "text " << round;
            for (QString line : lines) {
                // Spaces at the end of a line hang past it.
                while (line.endsWith(u' '))
                    line.chop(1);
                QTextLayout alone(line, shown->font());
                alone.beginLayout();
                QTextLine laidOut = alone.createLine();
                laidOut.setLineWidth(1e6);
                alone.endLayout();
                // A pixel for the kerning a very long word goes without.
                EXPECT_LE(laidOut.naturalTextWidth(), shown->width() + 1) << "text " << round;
            }
        });
    }
}

} // namespace
