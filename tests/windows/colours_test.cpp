// SPDX-License-Identifier: GPL-3.0-or-later
// The program's texts on a desktop with a dark palette, as a child sees
// them: each at least 4.5 : 1 against its ground, as on a light desktop.
// The palette is dark before the windows are built, as a platform theme
// sets it at start-up, and turns dark again while they are up, as when the
// desktop changes its colour scheme.
#include "program.h"

#include <support/row_name.h>

#include <toolkit/control.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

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

// Desktop palettes of white text on dark greys: qt6ct's "darker" colours,
// and darker still.
QPalette darkPalette(int shade)
{
    return QPalette(QColor(shade + 0x20, shade + 0x20, shade + 0x23), QColor(shade, shade, shade));
}

// Dark from before the windows are built; the desktop's palette again after.
class DarkAtStart {
protected:
    DarkAtStart()
    {
        QApplication::setPalette(darkPalette(0x22));
        EXPECT_EQ(QGuiApplication::palette().color(QPalette::WindowText), QColor(Qt::white));
    }
    ~DarkAtStart() { QApplication::setPalette(desktop_); }

private:
    QPalette desktop_ = QGuiApplication::palette();
};

struct Text {
    const char* name;
    // Brings the text on screen as a child would, and reads how it is drawn.
    std::function<Drawn()> look;
};

class DarkDesktop : protected DarkAtStart,
                    public ProgramTest,
                    public testing::WithParamInterface<Text> {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        choose('+');
    }
};

TEST_P(DarkDesktop, EveryTextStandsOutFromItsGround)
{
    for (const char* when : { "dark from the start", "turned darker while running" }) {
        SCOPED_TRACE(when);
        const Drawn drawn = GetParam().look();
        EXPECT_GE(drawn.ratio(), 4.5)
            << drawn.ink.name().toStdString() << " on " << drawn.ground.name().toStdString();
        QApplication::setPalette(darkPalette(0x10));
    }
}

using DarkDesktopWindows = DarkDesktop;

// Qt's own windows too: the boxes, and the menu of a text box, look as the
// program's windows do, whatever the desktop's palette.
TEST_F(DarkDesktopWindows, BoxesAndMenusTakeTheProgramsPalette)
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
    QApplication::setPalette(darkPalette(0x10));
    {
        const testsupport::BoxHookScope look(expectSystemPalette);
        ShowMessage(QStringLiteral("abc  non è un numero!"));
        Application->ShowException(QStringLiteral("'?' is not a valid integer value"));
    }
    testsupport::lookAtContextMenu(Formesercizio->firstOperandBox(), expectSystemPalette);
}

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

INSTANTIATE_TEST_SUITE_P(Texts,
    DarkDesktop,
    testing::Values(Text { "heading", [] { return control(Formesercizio, "Label3"); } },
        Text { "equals_sign", [] { return control(Formesercizio, "Label9"); } },
        Text { "plus", [] { return control(Formesercizio, "SpeedButton1"); } },
        Text { "minus", [] { return control(Formesercizio, "SpeedButton2"); } },
        Text { "vai", [] { return control(Formesercizio, "SpeedButton7"); } },
        Text { "esci", [] { return control(Formesercizio, "Button1"); } },
        Text { "cancella", [] { return control(Formesercizio, "Button2"); } },
        Text { "a_proposito", [] { return control(Formesercizio, "Btn1"); } },
        Text { "result_button", resultButton },
        Text { "memo", [] { return aboutControl("Memo1"); } },
        Text { "memo_on_lime", memoOnLime },
        Text { "chiudi", [] { return aboutControl("BitBtn1"); } },
        Text { "message_box", [] { return box(toolkit::TMessageDialog::Kind::Message, "Text"); } },
        Text { "error_box", [] { return box(toolkit::TMessageDialog::Kind::Error, "Text"); } },
        Text { "box_ok", [] { return box(toolkit::TMessageDialog::Kind::Message, "OK"); } },
        Text { "text_box_menu", textBoxMenu }),
    RowName {});

} // namespace
