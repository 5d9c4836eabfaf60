// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start-up gives the controls its first frame does not show
// their fonts, texts and pictures only later, and makes the other forms
// only for the first handler: they must end up as the controls dressed at
// once, and be made and dressed before anything can see them.
#include "test_form.h"

#include <support/input.h>

#include <toolkit/application.h>

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

namespace {

using namespace testinput;

// What a control shows, as far as its dressing decides it.
struct Look {
    QString name;
    QString text;
    QFont font;
    QPalette palette;
    QRect geometry;
    bool visible = false;
    QImage picture;
    QImage icon;
    QString accessibleName;

    friend bool operator==(const Look&, const Look&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Look& look)
    {
        return os << qPrintable(look.name) << " \"" << qPrintable(look.text) << "\" "
                  << qPrintable(look.font.toString()) << " at " << look.geometry.x() << ","
                  << look.geometry.y() << " " << look.geometry.width() << "x"
                  << look.geometry.height() << (look.picture.isNull() ? "" : " with a picture")
                  << (look.icon.isNull() ? "" : " with an icon");
    }
};

Look lookOf(const QWidget* control)
{
    Look look;
    look.name = control->objectName();
    look.font = control->font();
    look.palette = control->palette();
    look.geometry = control->geometry();
    look.visible = control->isVisibleTo(control->window());
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        look.text = label->text();
        look.picture = label->pixmap().toImage();
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        look.text = button->text();
        look.icon = button->icon().pixmap(18, 18).toImage();
    } else if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
        look.text = edit->text();
    } else if (const auto* memo = qobject_cast<const QPlainTextEdit*>(control)) {
        look.text = memo->toPlainText();
    }
    look.accessibleName = control->accessibleName();
    return look;
}

std::vector<Look> looksOf(const toolkit::TForm* form)
{
    std::vector<Look> looks;
    for (const QWidget* control :
        form->canvas()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        looks.push_back(lookOf(control));
    // The form itself for its font and colours; its place is the window
    // manager's.
    Look window;
    window.name = form->objectName();
    window.text = form->windowTitle();
    window.font = form->font();
    window.palette = form->palette();
    window.icon = form->windowIcon().pixmap(16, 16).toImage();
    looks.push_back(window);
    return looks;
}

// Two forms built as the program builds its windows: the main form first.
struct Forms {
    std::unique_ptr<toolkit::TApplication> app = std::make_unique<toolkit::TApplication>();
    TestForm* main = nullptr;
    TestForm* other = nullptr;

    explicit Forms(bool deferred)
    {
        Application->setDefersDressing(deferred);
        Application->CreateForm(main, testFormLayout("A", { 100, 100, 320, 240 }));
        Application->CreateForm(other, testFormLayout("B", { 150, 150, 320, 240 }));
    }
};

struct AtOnce {
    std::vector<Look> main;
    std::vector<Look> other;
};

// The looks of the forms dressed at once, as everywhere but at the
// program's start-up.
const AtOnce& atOnce()
{
    static const AtOnce looks = [] {
        Forms forms(false);
        forms.main->Show();
        EXPECT_TRUE(waitActive(forms.main));
        forms.other->Show();
        return AtOnce { looksOf(forms.main), looksOf(forms.other) };
    }();
    return looks;
}

TEST(Dressing, TheMainFormsFirstFrameShowsOnlyDressedControls)
{
    const AtOnce& expected = atOnce();
    Forms forms(true);
    const std::vector<Look> before = looksOf(forms.main);
    ASSERT_EQ(before.size(), expected.main.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (expected.main[i].visible) {
            EXPECT_EQ(before[i], expected.main[i]) << "shown in the first frame";
        }
    }
    EXPECT_TRUE(forms.main->Memo1->toPlainText().isEmpty()) << "hidden: dressed later";
    EXPECT_TRUE(forms.main->BitBtn1->icon().isNull()) << "hidden: dressed later";

    // No handler runs on its activation: the first frame alone dresses.
    forms.main->setOnActivate({});
    forms.main->Show();
    ASSERT_TRUE(waitFor([&] { return !forms.main->BitBtn1->icon().isNull(); }))
        << "the hidden controls are dressed once the first frame is painted";
    EXPECT_EQ(looksOf(forms.main), expected.main);
}

TEST(Dressing, AnotherFormIsMadeForTheFirstHandlerAndDressedBeforeItIsShown)
{
    const AtOnce& expected = atOnce();
    Forms forms(true);
    EXPECT_EQ(forms.other, nullptr) << "made with the main form";
    // No handler runs on its activation.
    forms.main->setOnActivate({});
    forms.main->Show();
    ASSERT_TRUE(waitFor([&] { return !forms.main->BitBtn1->icon().isNull(); }));
    EXPECT_EQ(forms.other, nullptr) << "made with the main form's hidden controls";

    // Only a handler could show it.
    const TestForm* seen = nullptr;
    Application->dispatch([&] { seen = forms.other; });
    ASSERT_NE(seen, nullptr) << "not made for the first handler";
    EXPECT_TRUE(forms.other->Label1->text().isEmpty()) << "dressed before it is shown";
    // Dressed on its way to the screen, before the event loop can paint it.
    forms.other->Show();
    EXPECT_EQ(looksOf(forms.other), expected.other);
}

TEST(Dressing, AHandlerFindsTheMainFormDressed)
{
    const AtOnce& expected = atOnce();
    Forms forms(true);
    std::vector<Look> seen;
    // Before the first frame: a handler may show any of the main form's
    // controls, and change them.
    Application->dispatch([&] { seen = looksOf(forms.main); });
    EXPECT_EQ(seen, expected.main);
}

} // namespace
