// SPDX-License-Identifier: GPL-3.0-or-later
#include "program.h"

#include <support/row_name.h>

namespace {

using namespace testinput;
using toolkit::clLime;
using toolkit::clWindow;

// Opens the about window through the running program's own controls and checks its text, focus,
// lasting edits, closing keys and the blinking of its memo. The plain tests share open(), which
// ends once the window is active, so the key presses after it reach that window. Blinking is
// tested twice: first by firing the timer by hand, then by moving a substitute clock and letting
// the timer catch up, which also fixes the times at which ticks fall.
class AboutWindow : public ProgramTest {
protected:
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
    // Fatal, because the lines below index up to 3 and must not run on a shorter list.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith("Io sono "));
    EXPECT_EQ(lines[1], "Il mio indirizzo web : ");
    EXPECT_TRUE(lines[2].contains("example.org"));
    EXPECT_TRUE(lines[3].startsWith("email: "));
    EXPECT_EQ(Formabout->windowTitle(), "");
    EXPECT_EQ(Formabout->BitBtn1->text(), "&Chiudi");
}

TEST_F(AboutWindow, TheBoxBlinksBetweenWindowColourAndLime)
{
    EXPECT_TRUE(Formabout->Timer1->isEnabled()) << "running from start-up, shown or not";
    EXPECT_EQ(Formabout->Memo1->color(), clWindow);
    // A tick is made by hand, so the test neither waits for real time nor opens the window.
    Formabout->Timer1->fire();
    EXPECT_EQ(Formabout->Memo1->color(), clLime);
    EXPECT_EQ(Formabout->Memo1->palette().color(QPalette::Base), QColor(0x00FF00));
    Formabout->Timer1->fire();
    EXPECT_EQ(Formabout->Memo1->color(), clWindow);
    // The tick swaps two colours only; a third shows that it tests the present colour and does not
    // simply alternate.
    Formabout->Memo1->setColor(toolkit::clAqua);
    Formabout->Timer1->fire();
    EXPECT_EQ(Formabout->Memo1->color(), toolkit::clAqua) << "any other colour stays";
}

TEST_F(AboutWindow, FocusGoesToTheMemoUnselectedThenWhereItWas)
{
    open();
    ASSERT_TRUE(waitFocus(Formabout->Memo1));
    EXPECT_FALSE(Formabout->Memo1->textCursor().hasSelection());
    press(Qt::Key_Tab);
    ASSERT_TRUE(waitFocus(Formabout->BitBtn1));
    press(Qt::Key_Return);
    ASSERT_FALSE(Formabout->isVisible());
    // Not open(), since the sign is already chosen. Return closed the window from the button, so
    // the button is where the focus must come back.
    click(Formesercizio->Btn1);
    EXPECT_TRUE(waitFocus(Formabout->BitBtn1)) << "the control that last had the focus";
}

TEST_F(AboutWindow, EditsLastAcrossHideAndShow)
{
    open();
    ASSERT_TRUE(waitFocus(Formabout->Memo1));
    // Ctrl+End puts the cursor after the fourth line, so Return starts a fifth, found at index 4.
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

    // Alt+C closed the window with the focus in the memo, so a single Tab after reopening reaches
    // the button.
    click(Formesercizio->Btn1);
    press(Qt::Key_Tab);
    ASSERT_TRUE(waitFocus(Formabout->BitBtn1));
    press(Qt::Key_C);
    EXPECT_FALSE(Formabout->isVisible());
}

// The program's own start-up makes the about window at the first handler,
// on a clock the test moves on; its timer beats from start-up all the same.
struct Opening {
    const char* name;
    // Milliseconds after start-up.
    qint64 at;
    // What the ticks until then leave.
    bool lime;
};

class AboutWindowMadeLate : public ProgramTest, public testing::WithParamInterface<Opening> {
protected:
    // The clock reads this member at each call, so assigning to it moves the program's time at
    // once.
    qint64 now = 0;

    void SetUp() override
    {
        // Both settings must precede the base SetUp, which starts the program under them.
        app->setClock([this] { return now; });
        app->setDefersDressing(true);
        // Left from the windows of an earlier test.
        Formabout = nullptr;
        ASSERT_NO_FATAL_FAILURE(ProgramTest::SetUp());
        ASSERT_EQ(Formabout, nullptr) << "made before the first handler";
    }
};

TEST_P(AboutWindowMadeLate, BlinksOnTheBeatOfStartUp)
{
    constexpr qint64 beat = 500;
    // Time jumps before the first handler runs, so the window is made with earlier ticks already
    // due.
    now = GetParam().at;
    choose('+');
    click(Formesercizio->Btn1);
    ASSERT_TRUE(waitActive(Formabout));
    EXPECT_EQ(Formabout->Timer1->interval(), beat);
    const bool lime = GetParam().lime;
    // An odd number of past ticks leaves lime: 750 / 500 gives one, 1000 / 500 gives two and so
    // the window colour again.
    EXPECT_EQ(Formabout->Memo1->color(), lime ? clLime : clWindow);

    // The first beat strictly after now: 750 gives 1000, while 1000, itself on a beat, gives 1500.
    const qint64 next = (now / beat + 1) * beat;
    EXPECT_EQ(Formabout->Timer1->nextTick(), next);
    // Woken early, as a coarse timer may be: nothing falls yet.
    now = next - 1;
    Formabout->Timer1->catchUp();
    EXPECT_EQ(Formabout->Memo1->color(), lime ? clLime : clWindow);
    // Woken late, past the tick after: both fall.
    now = next + beat + beat / 2;
    Formabout->Timer1->catchUp();
    EXPECT_EQ(Formabout->Memo1->color(), lime ? clLime : clWindow);
    // From 750, next is 1000 and the late waking is at 1750: the ticks of 1000 and 1500 cancel
    // out, and 2000 follows, still on the beat and not counted from the waking.
    EXPECT_EQ(Formabout->Timer1->nextTick(), next + 2 * beat);
    now = next + 2 * beat;
    Formabout->Timer1->catchUp();
    EXPECT_EQ(Formabout->Memo1->color(), lime ? clWindow : clLime);
}

INSTANTIATE_TEST_SUITE_P(Openings,
    AboutWindowMadeLate,
    testing::Values(Opening { "before_the_first_tick", 250, false },
        Opening { "after_the_first_tick", 750, true },
        Opening { "on_the_second_tick", 1000, false },
        Opening { "a_quarter_second_after_the_third", 1750, true },
        Opening { "an_hour_on", 3600 * 1000 + 250, false }),
    RowName {});

} // namespace
