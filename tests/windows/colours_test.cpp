// SPDX-License-Identifier: GPL-3.0-or-later
// The program's texts on desktops of several colour schemes, as a child
// sees them: each at least 4.5 : 1 against its ground. The system colours
// are the desktop's where every text stands out in them, the classic light
// ones otherwise, whole either way. The desktop has its scheme before the
// windows are built, as a platform theme gives it at start-up, and changes
// it while they are up, as qt6ct does: on the application and on every
// widget.
#include "program.h"

#include <support/row_name.h>

#include <toolkit/colors.h>
#include <toolkit/control.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace testinput;

// The relative luminance of WCAG 2.
double luminance(QColor colour)
{
    auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF())
        + 0.0722 * linear(colour.blueF());
}

double contrast(QColor a, QColor b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A text as drawn: its ground is the commonest colour along the edges of
// the area it is drawn in, which a text seldom reaches; its ink the colour
// that stands out from that ground the most, of those that cover a share
// of the area: stray pixels of antialiasing or of a caret aside.
struct Drawn {
    QColor ink;
    QColor ground;
    double ratio() const { return contrast(ink, ground); }
};

Drawn drawnIn(const QImage& image, QRect area)
{
    area &= image.rect();
    std::map<QRgb, int> counts;
    std::map<QRgb, int> edges;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            ++counts[image.pixel(x, y)];
            if (y == area.top() || y == area.bottom() || x == area.left() || x == area.right())
                ++edges[image.pixel(x, y)];
        }
    }
    Drawn drawn;
    int most = 0;
    for (const auto& [rgb, count] : edges) {
        if (count > most) {
            most = count;
            drawn.ground = QColor::fromRgb(rgb);
        }
    }
    drawn.ink = drawn.ground;
    const int share = std::max(3, area.width() * area.height() / 1000);
    for (const auto& [rgb, count] : counts)
        if (count >= share && contrast(QColor::fromRgb(rgb), drawn.ground) > drawn.ratio())
            drawn.ink = QColor::fromRgb(rgb);
    return drawn;
}

// A push button's contents right of its glyph: the glyph and the caption
// are centred together, 4 px apart.
QRect captionArea(const QPushButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.rect = button->rect();
    QRect contents
        = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    if (!button->icon().isNull()) {
        const int caption = QFontMetrics(button->font())
                                .horizontalAdvance(toolkit::withoutAccelerator(button->text()));
        const int glyph = button->iconSize().width() + 4;
        contents.setLeft(contents.center().x() - (caption + glyph) / 2 + glyph);
    }
    return contents;
}

Drawn drawnOn(QWidget* control)
{
    if (auto* button = qobject_cast<QPushButton*>(control))
        return drawnIn(button->grab().toImage(), captionArea(button));
    if (auto* memo = qobject_cast<QAbstractScrollArea*>(control))
        return drawnIn(memo->viewport()->grab().toImage(), memo->viewport()->rect());
    const QImage image = control->grab().toImage();
    return drawnIn(image, image.rect());
}

// Desktop colour schemes, as qt6ct gives them; "darkest" is darker still,
// and "faint" a light one whose grey button texts are too pale.
struct Scheme {
    const char* name;
    QRgb window;
    QRgb windowText;
    QRgb base;
    QRgb text;
    QRgb button;
    QRgb buttonText;
    // Whether every text of the windows stands out in it.
    bool followed;

    QPalette palette() const
    {
        QPalette palette { QColor::fromRgb(button), QColor::fromRgb(window) };
        palette.setColor(QPalette::WindowText, QColor::fromRgb(windowText));
        palette.setColor(QPalette::Base, QColor::fromRgb(base));
        palette.setColor(QPalette::Text, QColor::fromRgb(text));
        palette.setColor(QPalette::ButtonText, QColor::fromRgb(buttonText));
        return palette;
    }
};

constexpr Scheme simple {
    "simple", 0xEFEBE7, 0x000000, 0xFFFFFF, 0x000000, 0xEFEBE7, 0x000000, true
};
constexpr Scheme sand { "sand", 0xFFFFDC, 0x000000, 0xFFFFDC, 0x000000, 0xFFFFDC, 0x000000, true };
constexpr Scheme darker {
    "darker", 0x222020, 0xFFFFFF, 0x3D3D3D, 0xFFFFFF, 0x424245, 0xFFFFFF, false
};
constexpr Scheme darkest {
    "darkest", 0x101010, 0xFFFFFF, 0x101010, 0xFFFFFF, 0x303033, 0xFFFFFF, false
};
constexpr Scheme faint {
    "faint", 0xEFEBE7, 0x000000, 0xFFFFFF, 0x000000, 0xEFEBE7, 0x999999, false
};

// The scheme a desktop starts with, then those it changes to while the
// program runs.
struct Desktop {
    const char* name;
    std::vector<Scheme> schemes;
};

const Desktop desktops[] = {
    { "simple_then_darker_then_simple", { simple, darker, simple } },
    { "sand_then_darkest", { sand, darkest } },
    { "darker_then_sand", { darker, sand } },
    { "faint_then_simple", { faint, simple } },
};

// The desktop's scheme from before the windows are built; the desktop's
// palette again after.
class DesktopAtStart {
protected:
    explicit DesktopAtStart(const Desktop& desktop)
        : desktop_(desktop)
    {
        QApplication::setPalette(desktop.schemes.front().palette());
    }
    ~DesktopAtStart() { QApplication::setPalette(original_); }

    // Each scheme the desktop has, the first as it is at start-up, the
    // others changed to while the program runs; `look` after each.
    void inEachScheme(const std::function<void(const Scheme&)>& look)
    {
        for (std::size_t i = 0; i < desktop_.schemes.size(); ++i) {
            const Scheme& scheme = desktop_.schemes[i];
            SCOPED_TRACE(scheme.name);
            if (i > 0)
                changeTo(scheme.palette());
            look(scheme);
        }
    }

private:
    // As qt6ct does it: the application's palette, then every widget's;
    // the program follows once that is done.
    static void changeTo(const QPalette& palette)
    {
        QSignalSpy chosen(Application, &toolkit::TApplication::systemPaletteChosen);
        QApplication::setPalette(palette);
        for (QWidget* widget : QApplication::allWidgets())
            widget->setPalette(palette);
        EXPECT_TRUE(testinput::waitFor([&] { return !chosen.isEmpty(); }))
            << "the program did not follow the change";
    }

    const Desktop& desktop_;
    QPalette original_ = QGuiApplication::palette();
};

struct Text {
    const char* name;
    // Brings the text on screen as a child would, and reads how it is drawn.
    std::function<Drawn()> look;
};

Drawn control(QWidget* form, const char* name)
{
    auto* widget = form->findChild<QWidget*>(QString::fromUtf8(name));
    if (!widget) {
        ADD_FAILURE() << "no control " << name;
        return {};
    }
    return drawnOn(widget);
}

Drawn aboutControl(const char* name)
{
    Formabout->Show();
    waitActive(Formabout);
    return control(Formabout, name);
}

// The memo blinks: its text on lime, then back on the text-box colour.
Drawn memoOnLime()
{
    Formabout->Show();
    waitActive(Formabout);
    Formabout->Timer1->fire();
    const Drawn drawn = drawnOn(Formabout->Memo1);
    Formabout->Timer1->fire();
    return drawn;
}

Drawn resultButton()
{
    Formrisultato->Show();
    waitActive(Formrisultato);
    return control(Formrisultato, "Button1");
}

// The text and the button of a box, as it opens.
Drawn box(toolkit::TMessageDialog::Kind kind, const char* control)
{
    Drawn drawn;
    const testsupport::BoxHookScope look([&](toolkit::TMessageDialog& shown) {
        shown.ensurePolished();
        drawn = drawnOn(shown.findChild<QWidget*>(QString::fromUtf8(control)));
    });
    if (kind == toolkit::TMessageDialog::Kind::Message)
        ShowMessage(QStringLiteral("abc  non è un numero!"));
    else
        Application->ShowException(QStringLiteral("'?' is not a valid integer value"));
    return drawn;
}

// A menu's last item that is enabled: a disabled one is greyed on purpose.
Drawn textBoxMenu()
{
    Drawn drawn;
    testsupport::lookAtContextMenu(Formesercizio->firstOperandBox(), [&](QMenu& menu) {
        const QList<QAction*> actions = menu.actions();
        const auto item = std::find_if(actions.rbegin(), actions.rend(), [](const QAction* action) {
            return !action->isSeparator() && action->isEnabled();
        });
        if (item == actions.rend()) {
            ADD_FAILURE() << "no item of the menu is enabled";
            return;
        }
        // An item's place takes in the menu's frame around it.
        drawn = drawnIn(menu.grab().toImage(), menu.actionGeometry(*item).adjusted(2, 2, -2, -2));
    });
    return drawn;
}

using DesktopAndText = std::tuple<Desktop, Text>;

class EveryText : protected DesktopAtStart,
                  public ProgramTest,
                  public testing::WithParamInterface<DesktopAndText> {
protected:
    EveryText()
        : DesktopAtStart(std::get<0>(GetParam()))
    {
    }

    void SetUp() override
    {
        ProgramTest::SetUp();
        choose('+');
    }
};

TEST_P(EveryText, StandsOutFromItsGround)
{
    inEachScheme([](const Scheme&) {
        const Drawn drawn = std::get<1>(GetParam()).look();
        EXPECT_GE(drawn.ratio(), 4.5)
            << drawn.ink.name().toStdString() << " on " << drawn.ground.name().toStdString();
    });
}

const Text texts[] = {
    { "heading", [] { return control(Formesercizio, "Label3"); } },
    { "equals_sign", [] { return control(Formesercizio, "Label9"); } },
    { "plus", [] { return control(Formesercizio, "SpeedButton1"); } },
    { "minus", [] { return control(Formesercizio, "SpeedButton2"); } },
    { "vai", [] { return control(Formesercizio, "SpeedButton7"); } },
    { "esci", [] { return control(Formesercizio, "Button1"); } },
    { "cancella", [] { return control(Formesercizio, "Button2"); } },
    { "a_proposito", [] { return control(Formesercizio, "Btn1"); } },
    { "result_button", resultButton },
    { "memo", [] { return aboutControl("Memo1"); } },
    { "memo_on_lime", memoOnLime },
    { "chiudi", [] { return aboutControl("BitBtn1"); } },
    { "message_box", [] { return box(toolkit::TMessageDialog::Kind::Message, "Text"); } },
    { "error_box", [] { return box(toolkit::TMessageDialog::Kind::Error, "Text"); } },
    { "box_ok", [] { return box(toolkit::TMessageDialog::Kind::Message, "OK"); } },
    { "text_box_menu", textBoxMenu },
};

INSTANTIATE_TEST_SUITE_P(Desktops,
    EveryText,
    testing::Combine(testing::ValuesIn(desktops), testing::ValuesIn(texts)),
    [](const testing::TestParamInfo<DesktopAndText>& row) {
        return std::string(std::get<0>(row.param).name) + "__" + std::get<1>(row.param).name;
    });

class SystemColours : protected DesktopAtStart,
                      public ProgramTest,
                      public testing::WithParamInterface<Desktop> {
protected:
    SystemColours()
        : DesktopAtStart(GetParam())
    {
    }
};

// The grounds in system colours, as drawn: the about window's face, its
// memo on either colour it blinks between, a box's.
TEST_P(SystemColours, AreTheSchemesWhereEveryTextStandsOutOtherwiseTheClassicOnes)
{
    choose('+');
    inEachScheme([](const Scheme& scheme) {
        const QPalette& classic = toolkit::classicPalette();
        auto expected = [&](QRgb followed, QPalette::ColorRole role) {
            return (scheme.followed ? QColor::fromRgb(followed) : classic.color(role))
                .name()
                .toStdString();
        };
        auto ground = [](const Drawn& drawn) { return drawn.ground.name().toStdString(); };
        Formabout->Show();
        ASSERT_TRUE(waitActive(Formabout));
        const QImage about = Formabout->grab().toImage();
        EXPECT_EQ(ground(drawnIn(about, about.rect())), expected(scheme.button, QPalette::Button))
            << "the about window's face";
        EXPECT_EQ(ground(drawnOn(Formabout->Memo1)), expected(scheme.base, QPalette::Base))
            << "the memo";
        Formabout->Timer1->fire();
        EXPECT_EQ(ground(drawnOn(Formabout->Memo1)), "#00ff00") << "the memo blinking";
        Formabout->Timer1->fire();
        EXPECT_EQ(ground(drawnOn(Formabout->Memo1)), expected(scheme.base, QPalette::Base))
            << "the memo blinking back";
        EXPECT_EQ(ground(box(toolkit::TMessageDialog::Kind::Message, "Text")),
            expected(scheme.window, QPalette::Window))
            << "the message box";
    });
}

// Qt's own windows too: the boxes, and the menu of a text box, take the
// system palette, whatever the desktop's.
TEST_P(SystemColours, AreTheBoxesAndMenus)
{
    auto expectSystemPalette = [](const QWidget& window) {
        for (const auto role : { QPalette::Window,
                 QPalette::WindowText,
                 QPalette::Base,
                 QPalette::Text,
                 QPalette::Button,
                 QPalette::ButtonText,
                 QPalette::Highlight,
                 QPalette::HighlightedText })
            EXPECT_EQ(window.palette().color(role).name().toStdString(),
                toolkit::systemPalette().color(role).name().toStdString())
                << window.objectName().toStdString() << ", role " << role;
    };
    choose('+');
    inEachScheme([&](const Scheme&) {
        {
            const testsupport::BoxHookScope look(expectSystemPalette);
            ShowMessage(QStringLiteral("abc  non è un numero!"));
            Application->ShowException(QStringLiteral("'?' is not a valid integer value"));
        }
        testsupport::lookAtContextMenu(Formesercizio->firstOperandBox(), expectSystemPalette);
    });
}

INSTANTIATE_TEST_SUITE_P(Desktops, SystemColours, testing::ValuesIn(desktops), RowName {});

} // namespace
