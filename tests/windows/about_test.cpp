// SPDX-License-Identifier: GPL-3.0-or-later
#include "program.h"

namespace {

using namespace testinput;
using toolkit::clLime;
using toolkit::clWindow;

class AboutWindow : public ProgramTest {
protected:
    // A fatal assertion leaves only the function it stands in, so when the window never becomes
    // active open() returns early and the calling test still runs on.
    void open()
    {
        choose('+');
        click(Formesercizio->Btn1);
        ASSERT_TRUE(waitActive(Formabout));
    }
};

TEST_F(AboutWindow, ShowsFourLines)
{
    open();
    const QStringList lines = Formabout->Memo1->lines();
    // Fatal, because the indexing below needs all four entries.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith("Io sono "));
    EXPECT_EQ(lines[1], "Il mio indirizzo web : ");
    EXPECT_TRUE(lines[2].contains("example.org"));
    EXPECT_TRUE(lines[3].startsWith("email: "));
    EXPECT_EQ(Formabout->windowTitle(), "");
    // The ampersand marks C as the mnemonic, which is why Alt+C presses this button in the tests
    // below.
    EXPECT_EQ(Formabout->BitBtn1->text(), "&Chiudi");
}

TEST_F(AboutWindow, TheBoxBlinksBetweenWindowColourAndLime)
{
    EXPECT_TRUE(Formabout->Timer1->isEnabled()) << "running from start-up, shown or not";
    EXPECT_EQ(Formabout->Memo1->color(), clWindow);
    Formabout->Timer1->fire();
    EXPECT_EQ(Formabout->Memo1->color(), clLime);
    // Checks the palette the widget paints with as well as the property.
    EXPECT_EQ(Formabout->Memo1->palette().color(QPalette::Base), QColor(0x00FF00));
    Formabout->Timer1->fire();
    EXPECT_EQ(Formabout->Memo1->color(), clWindow);
    // Aqua is neither of the two colours the tick swaps, so the tick must leave it alone.
    Formabout->Memo1->setColor(toolkit::clAqua);
    Formabout->Timer1->fire();
    EXPECT_EQ(Formabout->Memo1->color(), toolkit::clAqua) << "any other colour stays";
}

TEST_F(AboutWindow, FocusGoesToTheMemoUnselectedThenWhereItWas)
{
    open();
    ASSERT_TRUE(waitFocus(Formabout->Memo1));
    // With the text selected, the first key typed would replace it all.
    EXPECT_FALSE(Formabout->Memo1->textCursor().hasSelection());
    press(Qt::Key_Tab);
    ASSERT_TRUE(waitFocus(Formabout->BitBtn1));
    press(Qt::Key_Return);
    ASSERT_FALSE(Formabout->isVisible());
    // Closing only hid the window, so '+' is still chosen and one click shows the same object
    // again.
    click(Formesercizio->Btn1);
    EXPECT_TRUE(waitFocus(Formabout->BitBtn1)) << "the control that last had the focus";
}

TEST_F(AboutWindow, EditsLastAcrossHideAndShow)
{
    open();
    ASSERT_TRUE(waitFocus(Formabout->Memo1));
    // Ctrl+End puts the cursor after the fourth line, so Enter adds a fifth and "ciao" lands at
    // index 4.
    press(Qt::Key_End, Qt::ControlModifier);
    press(Qt::Key_Return);
    type("ciao");
    press(Qt::Key_C, Qt::AltModifier);
    ASSERT_FALSE(Formabout->isVisible());
    click(Formesercizio->Btn1);
    const QStringList lines = Formabout->Memo1->lines();
    ASSERT_EQ(lines.size(), 5) << "Enter started a new line";
    EXPECT_EQ(lines[4], "ciao");
}

TEST_F(AboutWindow, AltCClosesAndPlainCOnlyFromTheButton)
{
    open();
    ASSERT_TRUE(waitFocus(Formabout->Memo1));
    press(Qt::Key_C);
    EXPECT_TRUE(Formabout->isVisible()) << "a plain c in the memo is typed";
    press(Qt::Key_Escape);
    EXPECT_TRUE(Formabout->isVisible()) << "Escape closes nothing";
    press(Qt::Key_C, Qt::AltModifier);
    EXPECT_FALSE(Formabout->isVisible());

    click(Formesercizio->Btn1);
    // One Tab reaches the button because the memo had the focus when Alt+C hid the window.
    press(Qt::Key_Tab);
    ASSERT_TRUE(waitFocus(Formabout->BitBtn1));
    press(Qt::Key_C);
    EXPECT_FALSE(Formabout->isVisible());
}

} // namespace
