// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader finds in the three windows and the two boxes, read
// through Qt's accessible interfaces as its AT-SPI bridge reads them.

#include "program.h"

#include <support/signs.h>

#include <toolkit/form.h>
#include <toolkit/graphics.h>
#include <toolkit/layout.h>
#include <toolkit/timer.h>

#include <QAccessible>
#include <QList>
#include <QSet>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace {

using namespace testinput;

QAccessibleInterface* accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

QString nameOf(QObject* object)
{
    return accessible(object)->text(QAccessible::Name);
}

QString descriptionOf(QObject* object)
{
    return accessible(object)->text(QAccessible::Description);
}

// The client area's interface, reached from the window's as a reader
// reaches it: down through the unnamed parts of the window.
QAccessibleInterface* clientArea(QAccessibleInterface* node)
{
    if (qobject_cast<toolkit::TClientArea*>(node->object()))
        return node;
    for (int i = 0; i < node->childCount(); ++i)
        if (QAccessibleInterface* found = clientArea(node->child(i)))
            return found;
    return nullptr;
}

class Accessibility : public ProgramTest {
protected:
    // A right answer and the about window: the three windows open, each
    // with every control it can show.
    std::array<toolkit::TForm*, 3> openEveryWindow()
    {
        nextTarget(23);
        choose('+');
        answer("20", "3");
        go();
        Formabout->Show();
        return { Formesercizio, Formrisultato, Formabout };
    }
};

TEST_F(Accessibility, WindowsAreFramesNamedByTheirCaption)
{
    const struct {
        toolkit::TForm* form;
        const char* name;
    } windows[] {
        { Formesercizio, "Addendi-Minuendo-Sottraendo" },
        { Formrisultato, "Risultato" },
        { Formabout, "A proposito" },
    };
    for (const auto& window : windows) {
        SCOPED_TRACE(window.name);
        EXPECT_EQ(accessible(window.form)->role(), QAccessible::Window);
        EXPECT_EQ(nameOf(window.form), window.name);
    }
    EXPECT_EQ(Formabout->windowTitle(), "") << "named for a reader, not on its title bar";
    EXPECT_TRUE(accessible(Formesercizio)->state().active);
}

// Two controls stand on one line when the middle of each lies within the
// height of the other: a tall picture beside a row of short texts is on
// their line, a heading just above the picture's middle is not.
bool onOneLine(const QRect& a, const QRect& b)
{
    const auto within = [](const QRect& r, int y) { return r.top() <= y && y <= r.bottom(); };
    return within(a, b.center().y()) && within(b, a.center().y());
}

// The frame around a control: the bevel its middle lies in, if any.
QWidget* frameOf(QWidget* control)
{
    if (qobject_cast<toolkit::TBevel*>(control))
        return nullptr;
    for (QObject* child : control->parent()->children()) {
        auto* bevel = qobject_cast<toolkit::TBevel*>(child);
        if (bevel && bevel->geometry().contains(control->geometry().center()))
            return bevel;
    }
    return nullptr;
}

// Where `read`, the controls of one client area in the order a reader
// meets them, breaks the rule of reading: top to bottom and, along a line,
// left to right; each frame followed at once by what it frames, which is
// read by the same rule. One message a break.
QStringList breaks(const QList<QWidget*>& read)
{
    QStringList found;
    const auto named = [](const QWidget* control) { return toolkit::nameAndRole(control); };
    for (qsizetype i = 0; i < read.size(); ++i) {
        QWidget* frame = frameOf(read[i]);
        if (frame) {
            const qsizetype at = read.indexOf(frame);
            bool inOneRun = at >= 0 && at < i;
            for (qsizetype k = at + 1; inOneRun && k < i; ++k)
                inOneRun = frameOf(read[k]) == frame;
            if (!inOneRun)
                found << named(read[i]) + " does not follow its frame " + named(frame) + " at once";
        }
        for (qsizetype j = i + 1; j < read.size(); ++j) {
            if (frameOf(read[j]) != frame)
                continue;
            const QRect a = read[i]->geometry();
            const QRect b = read[j]->geometry();
            const bool inOrder = onOneLine(a, b) ? a.left() <= b.left() : a.top() <= b.top();
            if (!inOrder)
                found << named(read[i]) + " comes before " + named(read[j]);
        }
    }
    return found;
}

TEST_F(Accessibility, ControlsAreReadTopToBottomLeftToRightAndFocusableOnesPaintedOnTop)
{
    // The order holds with the row shown and with long numbers in the result.
    nextTarget(23);
    choose('+');
    answer("123456789", "987654321");
    go();
    for (toolkit::TForm* form : { static_cast<toolkit::TForm*>(Formesercizio),
             static_cast<toolkit::TForm*>(Formrisultato),
             static_cast<toolkit::TForm*>(Formabout) }) {
        SCOPED_TRACE(form->objectName().toStdString());
        QAccessibleInterface* area = clientArea(accessible(form));
        ASSERT_NE(area, nullptr);
        QList<QWidget*> read;
        for (int i = 0; i < area->childCount(); ++i) {
            QAccessibleInterface* child = area->child(i);
            EXPECT_EQ(child->parent(), area) << "a reader goes back up where it came down";
            EXPECT_EQ(area->indexOfChild(child), i);
            read << qobject_cast<QWidget*>(child->object());
        }
        QList<QWidget*> painted;
        for (QObject* child : form->canvas()->children())
            painted << qobject_cast<QWidget*>(child);
        EXPECT_EQ(QSet(read.begin(), read.end()), QSet(painted.begin(), painted.end()));
        EXPECT_EQ(read.size(), painted.size()) << "each control is met once";
        EXPECT_EQ(breaks(read).join(u'\n').toStdString(), "");

        // Later ones paint over earlier ones, and those that take the
        // focus over all the others.
        const auto focusable
            = [](const QWidget* control) { return control->focusPolicy() != Qt::NoFocus; };
        const auto firstFocusable = std::find_if(painted.begin(), painted.end(), focusable);
        for (auto it = firstFocusable; it != painted.end(); ++it)
            EXPECT_TRUE(focusable(*it)) << toolkit::nameAndRole(*it).toStdString()
                                        << " paints over a control that takes the focus";
    }
}

TEST_F(Accessibility, PointingFindsTheControlOnTopNotTheFrameAround)
{
    QAccessibleInterface* area = clientArea(accessible(Formesercizio));
    ASSERT_NE(area, nullptr);
    const auto at = [area](QWidget* control, QPoint inside) {
        const QPoint global = control->mapToGlobal(inside);
        QAccessibleInterface* found = area->childAt(global.x(), global.y());
        return found ? found->object()->objectName() : QString();
    };
    EXPECT_EQ(at(Formesercizio->SpeedButton1, { 4, 4 }), "SpeedButton1");
    EXPECT_EQ(at(Formesercizio->Bevel1, { 2, 2 }), "Bevel1");
    EXPECT_EQ(at(Formesercizio->Label7, { 2, 2 }), "")
        << "hidden: the sign display is not there to be pointed at";
}

class BoxNames : public Accessibility,
                 public testing::WithParamInterface<const exercise::Sign*> { };

// The task and the key of VAI, which a reader is told in each box: the
// row's "?" would stay in what it says after the child typed over it.
TEST_P(BoxNames, FollowTheSignAndTellTheTaskAndTheKeyOfVai)
{
    const exercise::Sign& sign = *GetParam();
    const QString first = fromRules(sign.firstOperandName);
    // The other signs first: the names must follow each choice, not the first.
    nextTarget(31);
    for (const exercise::Sign* other : exercise::signs)
        if (other != &sign)
            choose(*other);
    nextTarget(23);
    choose(sign);
    const QString task = QStringLiteral("scrivi due numeri che danno 23, poi premi ")
        + Formesercizio->goButton()->key().toString(QKeySequence::NativeText);
    EXPECT_EQ(nameOf(Formesercizio->firstOperandBox()), first);
    EXPECT_EQ(nameOf(Formesercizio->secondOperandBox()), fromRules(sign.secondOperandName));
    EXPECT_EQ(descriptionOf(Formesercizio->firstOperandBox()), task);
    EXPECT_EQ(descriptionOf(Formesercizio->secondOperandBox()), task);
    EXPECT_EQ(nameOf(Formesercizio->Label8), "23") << "what is seen is what is named";
    EXPECT_EQ(descriptionOf(Formesercizio->Label8), "risultato");
    EXPECT_EQ(nameOf(Formesercizio->Label7), fromRules(sign.text));

    ASSERT_TRUE(waitFocus(Formesercizio->firstOperandBox()));
    const QAccessible::State box = accessible(Formesercizio->firstOperandBox())->state();
    EXPECT_TRUE(box.focused);
    EXPECT_TRUE(box.editable);
    EXPECT_FALSE(box.invisible);
    answer("20", "3");
    EXPECT_EQ(descriptionOf(Formesercizio->firstOperandBox()), task) << "after typing";
    EXPECT_EQ(descriptionOf(Formesercizio->secondOperandBox()), task);

    testinput::click(Formesercizio->Button2);
    EXPECT_EQ(nameOf(Formesercizio->firstOperandBox()), first) << "Cancella keeps the sign";
    EXPECT_EQ(descriptionOf(Formesercizio->firstOperandBox()), "") << "no task while none is shown";
    EXPECT_TRUE(accessible(Formesercizio->firstOperandBox())->state().invisible);
}

INSTANTIATE_TEST_SUITE_P(
    Signs, BoxNames, testing::ValuesIn(exercise::signs), exercise::testing::SignName {});

// A reader speaks a window's description as the window comes to the
// front, but a button's key only while it has the focus, which a speed
// button never has.
TEST_F(Accessibility, TheExerciseWindowTellsTheKeysOfTheSigns)
{
    const QString told = descriptionOf(Formesercizio);
    EXPECT_TRUE(told.startsWith("Scegli il segno: ")) << told.toStdString();
    for (const exercise::Sign* sign : exercise::signs) {
        const toolkit::TSpeedButton* button = signButton(*sign);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(told.contains(button->key().toString(QKeySequence::NativeText) + u' '
            + button->accessibleDescription().toLower()))
            << told.toStdString();
    }
    EXPECT_EQ(descriptionOf(Formrisultato), "");
    EXPECT_EQ(descriptionOf(Formabout), "");
}

TEST_F(Accessibility, BoxesHaveNamesBeforeAnySign)
{
    EXPECT_EQ(nameOf(Formesercizio->firstOperandBox()), "primo numero");
    EXPECT_EQ(nameOf(Formesercizio->secondOperandBox()), "secondo numero");
}

TEST_F(Accessibility, SpeedButtonsArePressedByTheReaderWithoutTakingTheFocus)
{
    const struct {
        toolkit::TSpeedButton* button;
        const char* name;
        const char* description;
    } buttons[] {
        { Formesercizio->SpeedButton1, "+", "Addizione" },
        { Formesercizio->SpeedButton2, "-", "Sottrazione" },
        { Formesercizio->goButton(), "VAI", "controlla il risultato" },
    };
    for (const auto& row : buttons) {
        SCOPED_TRACE(row.name);
        QAccessibleInterface* button = accessible(row.button);
        EXPECT_EQ(button->role(), QAccessible::Button);
        EXPECT_EQ(button->text(QAccessible::Name), row.name);
        EXPECT_EQ(button->text(QAccessible::Description), row.description);
        EXPECT_FALSE(button->state().focusable);
        ASSERT_NE(button->actionInterface(), nullptr);
        EXPECT_TRUE(button->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
        EXPECT_EQ(button->actionInterface()->keyBindingsForAction(
                      QAccessibleActionInterface::pressAction()),
            QStringList { row.button->key().toString() });
    }

    nextTarget(23);
    const auto pressByReader = [](QWidget* control) {
        accessible(control)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    };
    pressByReader(Formesercizio->SpeedButton1);
    ASSERT_TRUE(waitFor([] { return Formesercizio->Label8->isVisible(); }));
    EXPECT_EQ(Formesercizio->Label8->caption(), "23");
    EXPECT_TRUE(waitFocus(Formesercizio->firstOperandBox()));
    type("20");
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    type("3");
    pressByReader(Formesercizio->goButton());
    ASSERT_TRUE(waitActive(Formrisultato));
    EXPECT_EQ(Formrisultato->Label1->caption(), "ESATTO");
}

// The numbers are the child's, isolated in the sentence as in the boxes'.
TEST_F(Accessibility, TheFocusedResultButtonTellsEachVerdictInReadingOrder)
{
    const auto isolated
        = [](const char* typed) { return QChar(0x2068) + QString(typed) + QChar(0x2069); };
    nextTarget(6);
    choose('+');
    answer("3", "4");
    go();
    ASSERT_TRUE(waitActive(Formrisultato));
    ASSERT_TRUE(waitFocus(Formrisultato->Button1));
    EXPECT_TRUE(accessible(Formrisultato->Button1)->state().focused);
    EXPECT_EQ(nameOf(Formrisultato->Button1), "RIPROVA");
    EXPECT_EQ(descriptionOf(Formrisultato->Button1),
        QStringLiteral("ATTENZIONE: %1 e %2, non è corretto!").arg(isolated("3"), isolated("4")));

    ASSERT_TRUE(activateAndWait(Formesercizio));
    Formesercizio->firstOperandBox()->setFocus(Qt::TabFocusReason);
    type("1");
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    type("5");
    go();
    ASSERT_TRUE(waitFocus(Formrisultato->Button1));
    EXPECT_EQ(nameOf(Formrisultato->Button1), "ESCI");
    EXPECT_EQ(descriptionOf(Formrisultato->Button1),
        QStringLiteral("ESATTO: %1 e %2, è il risultato giusto !")
            .arg(isolated("1"), isolated("5")));

    // Judged again at its next activation, on the cleared exercise.
    ASSERT_TRUE(activateAndWait(Formesercizio));
    ASSERT_TRUE(activateAndWait(Formrisultato));
    EXPECT_EQ(descriptionOf(Formrisultato->Button1),
        QStringLiteral("ATTENZIONE: %1 e %2, non è corretto!").arg(isolated("?"), isolated("?")));
    for (auto* label : { Formrisultato->Label1, Formrisultato->Label3, Formrisultato->Label5 })
        EXPECT_EQ(descriptionOf(label), "") << "the labels stay as they are";
}

TEST_F(Accessibility, PicturesAreNamedAndNeverFocusable)
{
    choose('+');
    Formabout->Show();
    for (auto* picture : { Formesercizio->Image1, Formesercizio->Image2, Formabout->Image1 }) {
        SCOPED_TRACE(picture->objectName().toStdString());
        QAccessibleInterface* image = accessible(picture);
        EXPECT_EQ(image->role(), QAccessible::Graphic);
        EXPECT_FALSE(nameOf(picture).isEmpty());
        EXPECT_FALSE(image->state().focusable);
    }
}

TEST_F(Accessibility, EveryControlAReaderMeetsHasAnItalianName)
{
    for (toolkit::TForm* form : openEveryWindow()) {
        QAccessibleInterface* area = clientArea(accessible(form));
        ASSERT_NE(area, nullptr);
        for (int i = 0; i < area->childCount(); ++i) {
            QAccessibleInterface* control = area->child(i);
            if (control->state().invisible)
                continue;
            EXPECT_FALSE(control->text(QAccessible::Name).trimmed().isEmpty())
                << toolkit::nameAndRole(control->object()).toStdString() << " in "
                << form->objectName().toStdString();
        }
    }
    EXPECT_EQ(nameOf(Formesercizio->Bevel1), "segno più");
    EXPECT_EQ(accessible(Formesercizio->Bevel1)->role(), QAccessible::Grouping)
        << "a frame around controls, not a window's";
    EXPECT_EQ(nameOf(Formabout->Memo1), "presentazione");
    EXPECT_EQ(nameOf(Formabout->BitBtn1), "Chiudi");
}

// A row's role is the code's word for its control: each control has its
// own, and a reader never says it.
TEST_F(Accessibility, EveryControlHasItsOwnRoleThatNoReaderSpeaks)
{
    for (toolkit::TForm* form : openEveryWindow()) {
        SCOPED_TRACE(form->objectName().toStdString());
        QObjectList controls = form->canvas()->children();
        for (QObject* timer : form->findChildren<toolkit::TTimer*>())
            controls << timer;
        QStringList roles;
        for (QObject* control : std::as_const(controls)) {
            const std::string named = toolkit::nameAndRole(control).toStdString();
            const QString role = control->property(toolkit::roleProperty).toString();
            EXPECT_FALSE(role.isEmpty()) << named;
            EXPECT_FALSE(roles.contains(role)) << named << ": another control has this role";
            roles << role;
            if (QAccessibleInterface* read = accessible(control)) {
                for (QAccessible::Text text : { QAccessible::Name, QAccessible::Description })
                    EXPECT_FALSE(!role.isEmpty() && read->text(text).contains(role)) << named;
            }
        }
    }
}

// A box is an alert, which a reader speaks as it opens with the text it
// holds; the text is there once, or the reader says it twice.
TEST_F(Accessibility, BoxesAreAlertsThatHoldTheirTextOnce)
{
    struct Read {
        QAccessible::Role role;
        QString name;
        QString description;
        // Every name and description in the box, its own first.
        QStringList texts;
        QStringList buttons;
    };
    std::vector<Read> read;
    const testsupport::BoxHookScope reader([&read](toolkit::TMessageDialog& box) {
        QAccessibleInterface* dialog = accessible(&box);
        Read seen { dialog->role(), nameOf(&box), descriptionOf(&box), {}, {} };
        std::function<void(QAccessibleInterface*)> collect = [&](QAccessibleInterface* node) {
            seen.texts << node->text(QAccessible::Name) << node->text(QAccessible::Description);
            if (node->role() == QAccessible::Button)
                seen.buttons << node->text(QAccessible::Name);
            for (int i = 0; i < node->childCount(); ++i)
                collect(node->child(i));
        };
        collect(dialog);
        read.push_back(seen);
    });
    choose('+');
    go(); // "?" in the second box: the message box
    answer("?", "3");
    go(); // "?" in the first: the error box
    ASSERT_EQ(read.size(), 2u);
    const QString typed = QChar(0x2068) + QStringLiteral("?") + QChar(0x2069);
    const QString texts[] { QStringLiteral(" ") + typed + QStringLiteral("  non è un numero!"),
        QStringLiteral("'") + typed + QStringLiteral("' is not a valid integer value.") };
    for (std::size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(i == 0 ? "message box" : "error box");
        EXPECT_EQ(read[i].role, QAccessible::AlertMessage);
        EXPECT_EQ(read[i].name, Application->Title());
        EXPECT_EQ(read[i].description.toStdString(), "");
        EXPECT_EQ(read[i].texts.count(texts[i]), 1);
        EXPECT_EQ(read[i].buttons, QStringList { "OK" });
    }
}

} // namespace
