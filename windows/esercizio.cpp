// SPDX-License-Identifier: GPL-3.0-or-later
#include "esercizio.h"

#include "about.h"
#include "risultato.h"

#include <toolkit/boxes.h>
#include <toolkit/control.h>
#include <toolkit/layout.h>
#include <toolkit/text.h>

#include <QKeySequence>
#include <QStringList>

#include <array>
#include <string_view>
#include <variant>

// Builds the exercise window from a table and keeps its controls in step with exercise_, which
// holds the state. The sign buttons, the clear button and the result window come in through
// choose(), Pulisci() and Giudica(); these change the exercise first and then call render(), which
// copies the state to the controls. Typed text goes the other way through typedOperands(), when
// VAI submits it and when it is judged. An accepted submission shows Formrisultato, whose
// FormShow() calls back into Giudica() for the verdict.
TFormesercizio* Formesercizio = nullptr;

namespace {

using namespace toolkit;
using F = TFormesercizio;

// Joins the three parts with the typed one isolated, so the result is two characters longer than
// the parts together: the marks that isolated() puts around it.
QString shown(const exercise::Message& message)
{
    return QString::fromStdString(message.before) + isolated(QString::fromStdString(message.typed))
        + QString::fromStdString(message.after);
}

// A key as the child is told it: "Alt+V".
QString keyName(const TSpeedButton* button)
{
    // Read from the button, so the spoken texts follow a change of key. NativeText writes it as
    // the platform does, which on macOS means symbols.
    return button->key().toString(QKeySequence::NativeText);
}

// The rules' texts are UTF-8.
QString fromRules(std::string_view text)
{
    // The size goes along because a string_view need not end in a NUL; an empty view gives an
    // empty text.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

constexpr TFont signFont { "Comic Sans MS", 21, TFontStyle::Bold, clPurple };
constexpr TFont promptFont(TColor color)
{
    return { "MS Sans Serif", 19, TFontStyle::BoldItalic, color };
}
constexpr TFont rowFont(TColor color)
{
    return { "MS Sans Serif", 32, TFontStyle::Bold, color };
}
constexpr TFont buttonFont { "MS Sans Serif", 11, TFontStyle::Bold, clWindowText };

const FormLayout form {
    .name = "Formesercizio",
    .caption = "Addendi-Minuendo-Sottraendo",
    .bounds = { 196, 151, 544, 375 },
    .color = clYellow,
    .font = { "Comic Sans MS", 13, TFontStyle::Bold, clPurple },
    .textHeight = 19,
    .icon = ":/assets/smiley.png",
};

// The member names do not follow the row. By their left edges it reads Edit2 at 88, Label7 at 144,
// Edit1 at 192, Label9 at 256 and Label8 at 304, so Edit2 is the first operand and Edit1 the
// second. The tab order differs again: Edit1 is 0, Edit2 is 3. Rows with .visible = false stay
// hidden until render() shows them as the state says. Image2 starts at -16, so its leftmost 16
// pixels fall outside the window.
const auto controls = std::to_array<ControlRow<F>>({
    { .member = &F::Bevel2,
        .name = "Bevel2",
        .role = "subtraction frame",
        .bounds = { 256, 40, 89, 65 },
        .accessibleName = "segno meno" },
    { .member = &F::Bevel1,
        .name = "Bevel1",
        .role = "addition frame",
        .bounds = { 160, 40, 89, 65 },
        .accessibleName = "segno più" },
    { .member = &F::Label1,
        .name = "Label1",
        .role = "addition caption",
        .bounds = { 176, 80, 62, 19 },
        .text = "Addizione" },
    { .member = &F::SpeedButton1,
        .name = "SpeedButton1",
        .role = "addition button",
        .bounds = { 192, 48, 33, 25 },
        .text = "+",
        .description = "Addizione",
        .key = "Alt+A",
        .font = signFont,
        .handler = &F::SpeedButton1Click },
    { .member = &F::Label2,
        .name = "Label2",
        .role = "subtraction caption",
        .bounds = { 264, 80, 73, 19 },
        .text = "Sottrazione" },
    { .member = &F::SpeedButton2,
        .name = "SpeedButton2",
        .role = "subtraction button",
        .bounds = { 280, 48, 33, 25 },
        .text = "-",
        .description = "Sottrazione",
        .key = "Alt+S",
        .font = signFont,
        .handler = &F::SpeedButton2Click },
    { .member = &F::Label3,
        .name = "Label3",
        .role = "sign prompt",
        .bounds = { 176, 8, 150, 24 },
        .text = "Scegli il segno",
        .font = promptFont(clWindowText) },
    { .member = &F::Label5,
        .name = "Label5",
        .role = "addends prompt",
        .bounds = { 88, 144, 230, 24 },
        .text = "quali sono gli addendi?",
        .font = promptFont(clMaroon),
        .visible = false },
    { .member = &F::Label7,
        .name = "Label7",
        .role = "sign display",
        .bounds = { 144, 224, 103, 37 },
        .font = rowFont(clBlue),
        .visible = false },
    { .member = &F::Label8,
        .name = "Label8",
        .role = "target display",
        .bounds = { 304, 224, 20, 37 },
        .text = "0",
        .description = "risultato",
        .font = rowFont(clNavy),
        .visible = false },
    { .member = &F::Label9,
        .name = "Label9",
        .role = "equals sign",
        .bounds = { 256, 224, 21, 37 },
        .text = "=",
        .font = rowFont(clWindowText),
        .visible = false },
    { .member = &F::SpeedButton7,
        .name = "SpeedButton7",
        .role = "go button",
        .bounds = { 472, 200, 57, 49 },
        .text = "VAI",
        .description = "controlla il risultato",
        .key = "Alt+V",
        .font = TFont { "MS Sans Serif", 24, TFontStyle::Bold, clPurple },
        .visible = false,
        .handler = &F::SpeedButton7Click },
    { .member = &F::Label4,
        .name = "Label4",
        .role = "subtraction prompt",
        .bounds = { 80, 160, 314, 24 },
        .text = "scrivi il minuendo e il sottraendo",
        .font = promptFont(clMaroon),
        .visible = false },
    { .member = &F::Image1,
        .name = "Image1",
        .role = "girl picture",
        .bounds = { 24, 16, 105, 105 },
        .text = "una bambina con il vestito rosa",
        .picture = ":/assets/girl.png" },
    { .member = &F::Image2,
        .name = "Image2",
        .role = "thinking picture",
        .bounds = { -16, 192, 105, 105 },
        .text = "un bambino che pensa con la matita sulle labbra",
        .visible = false,
        .picture = ":/assets/thinking.png" },
    { .member = &F::Edit1,
        .name = "Edit1",
        .role = "second operand box",
        .bounds = { 192, 224, 49, 45 },
        .text = "?",
        .font = rowFont(clYellow),
        .color = clNavy,
        .visible = false,
        .tabOrder = 0 },
    { .member = &F::Button1,
        .name = "Button1",
        .role = "exit button",
        .bounds = { 472, 304, 57, 25 },
        .text = "ESCI",
        .font = buttonFont,
        .tabOrder = 1,
        .handler = &F::Button1Click },
    { .member = &F::Button2,
        .name = "Button2",
        .role = "clear button",
        .bounds = { 472, 264, 57, 25 },
        .text = "Cancella",
        .font = buttonFont,
        .tabOrder = 2,
        .handler = &F::Button2Click },
    { .member = &F::Edit2,
        .name = "Edit2",
        .role = "first operand box",
        .bounds = { 88, 224, 49, 45 },
        .text = "?",
        .font = rowFont(clYellow),
        .color = clNavy,
        .visible = false,
        .tabOrder = 3 },
    { .member = &F::Btn1,
        .name = "Btn1",
        .role = "about button",
        .bounds = { 424, 8, 105, 33 },
        .text = "A proposito",
        .visible = false,
        .tabOrder = 4,
        .handler = &F::Btn1Click,
        .picture = ":/assets/help.png" },
});

} // namespace

TFormesercizio::TFormesercizio()
{
    // Must come first: the control members are null until build() fills them, and the lines below
    // use them. render() is not called here, so the window opens with the texts and visibility of
    // the table.
    build<F>(*this, form, controls);
    // A reader speaks a window's description as the window comes to the
    // front, and a button's key only while it has the focus, which a
    // speed button never has: the window tells the signs' keys, each box
    // the key of VAI. Every speed button but VAI chooses a sign.
    QStringList signKeys;
    // Buttons are found by type, so a further sign's button joins the list by itself, while
    // another speed button that chooses no sign would have to be left out here as VAI is.
    for (const TSpeedButton* button : findChildren<TSpeedButton*>())
        if (button != goButton())
            signKeys << keyName(button) + u' ' + button->accessibleDescription().toLower();
    // With the table's keys and descriptions this reads "Scegli il segno: Alt+A addizione, Alt+S
    // sottrazione".
    setAccessibleDescription(QStringLiteral("Scegli il segno: ") + signKeys.join(u", "));
    describeRow();
}

void TFormesercizio::SpeedButton1Click()
{
    // This call is what ties the sign to its prompt; the exercise knows nothing of the label.
    choose(exercise::addition, Label5);
}

void TFormesercizio::SpeedButton2Click()
{
    choose(exercise::subtraction, Label4);
}

// render() sets the visibility of prompt_ and of no other prompt, so the old one has to be hidden
// here before the pointer moves on. Otherwise Label5 would stay on show next to Label4 after an
// addition followed by a subtraction. Choosing the same sign again hides nothing here and leaves
// the prompt to render().
void TFormesercizio::choose(const exercise::Sign& sign, TLabel* prompt)
{
    exercise_.choose(sign);
    // The prompt of the sign before gives way to this one.
    if (prompt_ && prompt_ != prompt)
        prompt_->setVisible(false);
    prompt_ = prompt;
    render();
}

void TFormesercizio::SpeedButton7Click()
{
    auto [first, second] = typedOperands();
    // Nothing is rendered after submit(), so the boxes keep what the child typed when it is
    // rejected or fails. On success the redrawing comes with the verdict, in Giudica().
    const auto outcome = exercise_.submit(std::move(first), std::move(second));
    if (const auto* rejected = std::get_if<exercise::Rejected>(&outcome))
        ShowMessage(shown(rejected->message));
    else if (const auto* failed = std::get_if<exercise::Failed>(&outcome))
        throw toolkit::Exception(shown(failed->error.message()));
    else
        Formrisultato->Show();
}

void TFormesercizio::Button1Click()
{
    Close();
}

void TFormesercizio::Button2Click()
{
    Pulisci();
}

void TFormesercizio::Btn1Click()
{
    // Formabout is read at the click, not kept from the constructor: createForms() makes that
    // window after this one.
    Formabout->Show();
}

void TFormesercizio::Pulisci()
{
    // prompt_ keeps pointing at the last prompt; whether it still shows is up to the cleared
    // state.
    exercise_.clear();
    render();
}

bool TFormesercizio::Valido(const QString& text) const
{
    // Looks at the given text alone: neither the boxes nor the exercise are read or changed.
    return exercise::isWholeNumber(text.toStdString());
}

// Judges what the boxes hold now, which may differ from what VAI submitted, as the result window
// asks again at each activation. render() comes after the judging because a right answer clears
// the exercise and the row has to show it. FormShow() reads the returned reference after that, so
// nothing in render() may disturb the verdict.
const exercise::Verdict& TFormesercizio::Giudica()
{
    auto [first, second] = typedOperands();
    const exercise::Verdict& verdict = exercise_.judge(std::move(first), std::move(second));
    render();
    return verdict;
}

std::pair<std::string, std::string> TFormesercizio::typedOperands() const
{
    return { firstOperandBox()->text().toStdString(), secondOperandBox()->text().toStdString() };
}

// Sets the controls from the state whatever they showed before, so a caller changes the exercise
// first and then calls this. Text typed since the exercise last received the boxes' contents is
// replaced where it differs from the state's.
void TFormesercizio::render()
{
    const auto& state = exercise_.state();
    const auto& visible = state.visible;
    Label7->setCaption(fromRules(state.Segno()));
    Label8->setCaption(fromRules(state.target));
    // Null until a sign is chosen, and the clear button, visible from the start, can bring control
    // here before that.
    if (prompt_)
        prompt_->setVisible(visible.prompt);
    Label7->setVisible(visible.signDisplay);
    Label8->setVisible(visible.targetDisplay);
    Label9->setVisible(visible.equalsSign);
    // The boxes get their visibility before the focus is requested below: Qt does not give the
    // keyboard focus to a widget while it is hidden.
    firstOperandBox()->setVisible(visible.firstOperandBox);
    secondOperandBox()->setVisible(visible.secondOperandBox);
    goButton()->setVisible(visible.goButton);
    Btn1->setVisible(visible.aboutButton);
    Image2->setVisible(visible.thinkingPicture);
    // Before the focus moves: a reader speaks the box it lands in.
    describeRow();

    // The focus moves before the texts change: a reader takes a change in
    // a box it is not in yet for the focus arriving there, and then says
    // nothing of the box when the focus does arrive. It reads the texts
    // once this handler is over.
    const bool focus = exercise_.takeFocusRequest();
    if (focus)
        firstOperandBox()->setFocus(Qt::OtherFocusReason);
    // Only a changed text is written back, so the caret and selection of a
    // box that kept its text stay where the child left them.
    if (firstOperandBox()->text() != fromRules(state.firstOperand))
        firstOperandBox()->setText(fromRules(state.firstOperand));
    if (secondOperandBox()->text() != fromRules(state.secondOperand))
        secondOperandBox()->setText(fromRules(state.secondOperand));
    // The selection waits for the new text, so that it covers it: with "?" selected, the first key
    // typed replaces it.
    if (focus)
        firstOperandBox()->focusAndSelectAll();
}

// Runs from the constructor as well as from render(), so it must cope with a state that has no
// sign yet.
void TFormesercizio::describeRow()
{
    const auto& state = exercise_.state();
    // Before any sign the boxes are just the first and the second number.
    setAccessibleNameOf(firstOperandBox(),
        state.sign ? fromRules(state.sign->firstOperandName) : QStringLiteral("primo numero"));
    setAccessibleNameOf(secondOperandBox(),
        state.sign ? fromRules(state.sign->secondOperandName) : QStringLiteral("secondo numero"));
    // The task on each box, for a reader who meets a box before the row
    // around it: not the row, whose "?" the child types over.
    QString task;
    // For a target of 7 and the key Alt+V the task reads "scrivi due numeri che danno 7, poi premi
    // Alt+V". While the target is hidden the task stays empty, and setting it on both boxes takes
    // away the one for an earlier target.
    if (state.visible.targetDisplay)
        task = QStringLiteral("scrivi due numeri che danno ") + fromRules(state.target)
            + QStringLiteral(", poi premi ") + keyName(goButton());
    setAccessibleDescriptionOf(firstOperandBox(), task);
    setAccessibleDescriptionOf(secondOperandBox(), task);
}
