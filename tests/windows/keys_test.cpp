// SPDX-License-Identifier: GPL-3.0-or-later
// The keys of "+", "-" and "VAI", which never take the focus: with them a
// child who cannot see the screen plays the exercise from the keyboard.

#include "program.h"

#include <support/row_name.h>
#include <support/signs.h>

#include <toolkit/control.h>
#include <toolkit/layout.h>

#include <QDialog>
#include <QLineEdit>
#include <QSet>
#include <QTimer>

#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace testinput;
using exercise::testing::nameOf;

// Read from the button at each call, so the tests press whatever key it carries and hold no copy
// of it.
QKeySequence goKey()
{
    return Formesercizio->goButton()->key();
}

// What the child meets of the windows, the focus and the boxes opened.
struct Seen {
    // Being a sorted set, it compares equal whatever order the controls were gathered in.
    std::set<QString> shown;
    QString sign;
    QString target;
    QString first;
    QString second;
    QString focus;
    QString selected;
    QString active;
    QString verdict;
    QString memo;
    // A box that opens and closes again leaves nothing else here changed; the count is what tells.
    std::size_t boxes;

    // Defaulted, so a field added above joins the comparison by itself. PrintTo has to be extended
    // by hand, or a failure on that field prints two rows that look the same.
    friend bool operator==(const Seen&, const Seen&) = default;

    // GoogleTest finds this by argument-dependent lookup and prints both sides of a failed
    // EXPECT_EQ with it.
    friend void PrintTo(const Seen& seen, std::ostream* os)
    {
        const QStringList names(seen.shown.begin(), seen.shown.end());
        *os << "{" << names.join(u' ').toStdString() << "; sign " << seen.sign.toStdString()
            << ", target " << seen.target.toStdString() << ", boxes " << seen.first.toStdString()
            << " " << seen.second.toStdString() << ", focus on " << seen.focus.toStdString()
            << " with " << seen.selected.toStdString() << " selected, " << seen.active.toStdString()
            << " active, verdict " << seen.verdict.toStdString() << ", memo "
            << seen.memo.toStdString() << ", " << seen.boxes << " boxes}";
    }
};

class Keys : public ProgramTest {
protected:
    // A sign without a button gives an empty sequence, so a missing button does not crash the test
    // that asks.
    static QKeySequence keyOf(const exercise::Sign& sign)
    {
        toolkit::TSpeedButton* button = signButton(sign);
        return button ? button->key() : QKeySequence();
    }

    // Each sign's key, then VAI's.
    static std::vector<QKeySequence> everyKey()
    {
        std::vector<QKeySequence> keys;
        for (const exercise::Sign* sign : exercise::signs)
            keys.push_back(keyOf(*sign));
        keys.push_back(goKey());
        return keys;
    }

    // Taken before and after a key, or once by key and once by mouse, and compared whole. The
    // values are listed in the order of Seen's fields: nine of them are QStrings, so two swapped
    // would still compile.
    Seen seen() const
    {
        const QWidget* focus = QApplication::focusWidget();
        // A null focus casts to null too, so `selected` is empty both when nothing has the focus
        // and when a button has it. Likewise the verdict is read only while the result window is
        // visible, so a caption left from an earlier answer does not count.
        const auto* box = qobject_cast<const QLineEdit*>(focus);
        const QWidget* active = QApplication::activeWindow();
        return { visibleControls(Formesercizio),
            Formesercizio->Label7->caption(),
            Formesercizio->Label8->caption(),
            Formesercizio->firstOperandBox()->text(),
            Formesercizio->secondOperandBox()->text(),
            focus ? focus->objectName() : QString(),
            box ? box->selectedText() : QString(),
            active ? active->objectName() : QString(),
            Formrisultato->isVisible() ? Formrisultato->Label1->caption() : QString(),
            Formabout->Memo1->toPlainText(),
            boxes.size() };
    }
};

// Moves the focus to `control` with Tab, as a child does.
bool tabTo(QWidget* control)
{
    // Presses nothing if the control already has the focus. The limit of eight ends the loop for a
    // control that Tab never reaches; waitFocus then reports the failure.
    for (int i = 0; i < 8 && QApplication::focusWidget() != control; ++i)
        press(Qt::Key_Tab);
    return waitFocus(control);
}

// The controls of the exercise window that take the focus while a row is open.
struct Place {
    const char* name;
    // A function and not a pointer to the control: the table is filled before any test runs, and
    // the control is looked up when a test asks for it.
    QWidget* (*control)();
};

// Each lambda spells out its return type because the boxes and buttons have types of their own,
// and only a lambda returning exactly QWidget* converts to the field's function pointer.
const Place places[] {
    { "first_box", []() -> QWidget* { return Formesercizio->firstOperandBox(); } },
    { "second_box", []() -> QWidget* { return Formesercizio->secondOperandBox(); } },
    { "esci", []() -> QWidget* { return Formesercizio->Button1; } },
    { "cancella", []() -> QWidget* { return Formesercizio->Button2; } },
    { "a_proposito", []() -> QWidget* { return Formesercizio->Btn1; } },
};

// The name is put together at run time and so is owned; the other two point into tables that
// outlive the rows.
struct SignFrom {
    std::string name;
    const exercise::Sign* sign;
    const Place* from;
};

class ASignsKey : public Keys, public testing::WithParamInterface<SignFrom> {
protected:
    // A row open under the first sign, a digit typed where the key is to
    // be pressed if that is a box.
    void openRowAndGoTo(const Place& place)
    {
        // The row opens with target 31 and the next choice is given 23. A test that then reads 23
        // knows that the key chose afresh, even where its sign is the one already open.
        nextTarget(31);
        choose(*exercise::signs.front());
        ASSERT_TRUE(tabTo(place.control()));
        if (qobject_cast<QLineEdit*>(place.control()))
            type("5");
        nextTarget(23);
    }
};

// The first pass records what the key did, the second starts again from the same state and clicks;
// the two snapshots must agree in every field. In a box, the "5" typed beforehand has to give way
// to a selected "?".
TEST_P(ASignsKey, ChoosesItFromAnyControlAsAClickDoes)
{
    const auto& row = GetParam();
    openRowAndGoTo(*row.from);
    press(keyOf(*row.sign));
    ASSERT_TRUE(waitFocus(Formesercizio->firstOperandBox()));
    const Seen byKey = seen();
    EXPECT_EQ(byKey.sign, fromRules(row.sign->text));
    EXPECT_EQ(byKey.target, "23");
    EXPECT_EQ(byKey.selected, "?");

    openRowAndGoTo(*row.from);
    testinput::click(signButton(*row.sign));
    ASSERT_TRUE(waitFocus(Formesercizio->firstOperandBox()));
    EXPECT_EQ(seen(), byKey);
}

std::vector<SignFrom> everySignFromEveryPlace()
{
    std::vector<SignFrom> rows;
    for (const exercise::Sign* sign : exercise::signs)
        for (const Place& place : places)
            rows.push_back({ nameOf(*sign) + "_from_" + place.name, sign, &place });
    return rows;
}

INSTANTIATE_TEST_SUITE_P(
    Places, ASignsKey, testing::ValuesIn(everySignFromEveryPlace()), RowName {});

class VaisKey : public Keys, public testing::WithParamInterface<Place> { };

// 20 + 4 is 24 against a target of 23, so the answer is wrong and its numbers stay in the boxes
// for a second check. Had the key also typed its letter into a focused box, the captions would not
// read "20" and "4".
TEST_P(VaisKey, ChecksFromAnyControlAsAClickDoesAndTypesNothing)
{
    nextTarget(23);
    choose('+');
    answer("20", "4");
    ASSERT_TRUE(tabTo(GetParam().control()));
    press(goKey());
    ASSERT_TRUE(waitActive(Formrisultato));
    EXPECT_EQ(Formrisultato->Label5->caption(), "20");
    EXPECT_EQ(Formrisultato->Label2->caption(), "4");
    const Seen byKey = seen();
    EXPECT_EQ(byKey.verdict, "ATTENZIONE");

    // RIPROVA, and VAI again, by the mouse.
    press(Qt::Key_Return);
    // Closing the result window has to give the focus back to the control the key was pressed
    // from, so that the click starts where the key did.
    ASSERT_TRUE(waitFocus(GetParam().control()));
    go();
    ASSERT_TRUE(waitActive(Formrisultato));
    EXPECT_EQ(seen(), byKey);
}

INSTANTIATE_TEST_SUITE_P(Places, VaisKey, testing::ValuesIn(places), RowName {});

TEST_F(Keys, PressedTwiceActTwice)
{
    for (const exercise::Sign* sign : exercise::signs) {
        SCOPED_TRACE(nameOf(*sign));
        press(keyOf(*sign));
        ASSERT_TRUE(waitFocus(Formesercizio->firstOperandBox()));
        type("5");
        // The box holds "5" at this point, so a selected "?" can only come from the second press.
        press(keyOf(*sign));
        EXPECT_EQ(Formesercizio->firstOperandBox()->selectedText(), "?") << "chosen again";
    }
    answer("20", "abc");
    press(goKey());
    press(goKey());
    ASSERT_EQ(boxes.size(), 2u) << "each VAI checks the answer";
    // The second press must find the answer unchanged by the first: the same message comes up, and
    // the focus ends on the box with the letters.
    EXPECT_EQ(boxes[1].shown, boxes[0].shown);
    EXPECT_EQ(QApplication::focusWidget(), Formesercizio->secondOperandBox());
}

// Where a key finds no button of its own shown: it does nothing at all.
class AKeyWithoutItsButton : public Keys, public testing::WithParamInterface<struct Unpressed> {
public:
    // These set-ups are public because the table further down takes their addresses from outside
    // the class.
    void beforeASign() { }
    void afterCancella()
    {
        choose('+');
        testinput::click(Formesercizio->Button2);
    }
    void afterARightAnswer()
    {
        // 20 + 3 meets the target of 23, which makes the verdict a right one; Return then presses
        // the result window's button.
        nextTarget(23);
        choose('+');
        answer("20", "3");
        go();
        ASSERT_TRUE(waitFocus(Formrisultato->Button1));
        press(Qt::Key_Return);
        ASSERT_TRUE(waitActive(Formesercizio));
    }
    void inTheAboutWindow()
    {
        choose('+');
        // Something typed, so that a sign's key acting from behind the About window would show as
        // a changed box.
        type("5");
        testinput::click(Formesercizio->Btn1);
        ASSERT_TRUE(waitFocus(Formabout->Memo1));
    }
    void inTheResultWindow()
    {
        choose('+');
        answer("20", "4");
        go();
        ASSERT_TRUE(waitFocus(Formrisultato->Button1));
    }
};

// Defined after the fixture because it points to the fixture's methods; the fixture's base needs
// only the name. `everyKey` is false for the rows in the exercise window, where a sign's key can
// find its button and rightly act.
struct Unpressed {
    const char* name;
    void (AKeyWithoutItsButton::*setUp)();
    // VAI's key alone, or every key.
    bool everyKey;
};

TEST_P(AKeyWithoutItsButton, DoesNothing)
{
    (this->*GetParam().setUp)();
    const Seen before = seen();
    // Both arms are vectors of QKeySequence, so one loop serves either case.
    for (const QKeySequence& key : GetParam().everyKey ? everyKey() : std::vector { goKey() })
        press(key);
    EXPECT_EQ(seen(), before);
}

INSTANTIATE_TEST_SUITE_P(Places,
    AKeyWithoutItsButton,
    testing::Values(Unpressed { "vai_before_a_sign", &AKeyWithoutItsButton::beforeASign, false },
        Unpressed { "vai_after_cancella", &AKeyWithoutItsButton::afterCancella, false },
        Unpressed { "vai_after_a_right_answer", &AKeyWithoutItsButton::afterARightAnswer, false },
        Unpressed {
            "every_key_in_the_about_window", &AKeyWithoutItsButton::inTheAboutWindow, true },
        Unpressed {
            "every_key_in_the_result_window", &AKeyWithoutItsButton::inTheResultWindow, true }),
    RowName {});

// The message box for letters in the second box, the error box for a "?"
// left in the first.
struct OpenBox {
    const char* name;
    QString first;
    QString second;
};

class WhileABoxIsOpen : public Keys, public testing::WithParamInterface<OpenBox> { };

TEST_P(WhileABoxIsOpen, NoKeyReachesTheWindows)
{
    nextTarget(23);
    choose('+');
    answer(GetParam().first, GetParam().second);
    const Seen before = seen();
    const testsupport::BoxHookScope onScreen { nullptr };
    int opened = 0;
    int over = 0;
    // Set up before go(), which does not return until the box closes; the lambda runs meanwhile,
    // so the locals it captures by reference are still alive.
    testsupport::answerModalBox([&](QDialog& box) {
        ++opened;
        // A box that a key opened over this one would hold the test up.
        QTimer watch;
        watch.callOnTimeout([&] {
            auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (other && other != &box) {
                ++over;
                other->done(0);
            }
        });
        // A zero interval fires whenever the event loop is idle, including the loop a second box
        // would run. That box is counted and closed, and the key press that opened it can return.
        watch.start(0);
        for (const QKeySequence& key : everyKey()) {
            // Each key is sent twice: once the ordinary way, with the box open, and once addressed
            // directly to the exercise window behind it.
            press(key);
            QTest::keyClick(windowOf(Formesercizio), key[0].key(), key[0].keyboardModifiers());
        }
        // Closes the box, which lets go() below return.
        press(Qt::Key_Escape);
    });
    go();
    // Without this the test would pass when no box came up and no key was ever pressed.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(over, 0) << "a key opened another box";
    ASSERT_TRUE(waitActive(Formesercizio));
    EXPECT_EQ(seen(), before);
}

INSTANTIATE_TEST_SUITE_P(Boxes,
    WhileABoxIsOpen,
    testing::Values(OpenBox { "message_box", "20", "abc" }, OpenBox { "error_box", "", "3" }),
    RowName {});

// The letters of the buttons' own words, each told apart from the others.
TEST_F(Keys, AreAltWithALetterOfTheButtonsOwnWordsEachItsOwn)
{
    // Filled first with the keys the ordinary buttons mark in their text, as "&Abc" gives Alt+A,
    // then with each speed button's key as it is checked, so a clash between two speed buttons is
    // caught as well.
    QSet<QKeySequence> taken;
    for (const auto* button : Formesercizio->findChildren<toolkit::TButton*>())
        if (const QChar letter = toolkit::acceleratorOf(button->text()); !letter.isNull())
            taken.insert(QKeySequence::mnemonic(button->text()));
    for (const auto* button : Formesercizio->findChildren<toolkit::TSpeedButton*>()) {
        const std::string named = toolkit::nameAndRole(button).toStdString();
        const QKeySequence key = button->key();
        // An assertion that stops the test, since the checks below read key[0] and would ignore
        // further chords.
        ASSERT_EQ(key.count(), 1) << named;
        EXPECT_EQ(key[0].keyboardModifiers(), Qt::AltModifier) << named;
        // The description is joined on because a caption such as "+" has no letter to offer. Qt's
        // code for a letter key is that of the capital, hence the upper case in the comparison.
        const QString words = button->text() + u' ' + button->accessibleDescription();
        EXPECT_TRUE(words.toUpper().contains(QChar(key[0].key()))) << named;
        EXPECT_FALSE(button->text().contains(u'&')) << named << ": nothing shows the key";
        EXPECT_FALSE(taken.contains(key)) << named << ": another control has its key";
        taken.insert(key);
    }
}

} // namespace
