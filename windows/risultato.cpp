// SPDX-License-Identifier: GPL-3.0-or-later
#include "risultato.h"

#include "esercizio.h"

#include <toolkit/control.h>
#include <toolkit/layout.h>
#include <toolkit/text.h>

#include <array>

TFormrisultato* Formrisultato = nullptr;

namespace {

using namespace toolkit;
using F = TFormrisultato;

constexpr TFont numberFont(TColor color)
{
    return { "Arial", 64, TFontStyle::Bold, color };
}

const FormLayout form {
    .name = "Formrisultato",
    .caption = "Risultato",
    .bounds = { 270, 189, 392, 303 },
    .color = clAqua,
    .font = { "MS Sans Serif", 11, TFontStyle::Regular, clWindowText },
    .textHeight = 13,
};

// The left number comes after the right one and the "e" after both, so
// where long numbers overlap the left paints over the right, and the "e"
// over both.
const auto controls = std::to_array<ControlRow<F>>({
    { .member = &F::Label1,
        .name = "Label1",
        .role = "verdict word",
        .bounds = { 48, 32, 194, 56 },
        .font = TFont { "Arial", 48, TFontStyle::Bold, clBlue } },
    { .member = &F::Label2,
        .name = "Label2",
        .role = "right number",
        .bounds = { 144, 112, 204, 75 },
        .font = numberFont(clPurple) },
    { .member = &F::Label3,
        .name = "Label3",
        .role = "verdict sentence",
        .bounds = { 48, 184, 185, 24 },
        .font = TFont { "Arial", 21, TFontStyle::Bold, clPurple } },
    { .member = &F::Label5,
        .name = "Label5",
        .role = "left number",
        .bounds = { 40, 112, 204, 75 },
        .font = numberFont(clFuchsia),
        .color = clAqua },
    { .member = &F::Label6,
        .name = "Label6",
        .role = "joining word",
        .bounds = { 112, 136, 19, 37 },
        .text = "e",
        .font = TFont { "MS Sans Serif", 32, TFontStyle::Bold, clYellow },
        .visible = false },
    { .member = &F::Button1,
        .name = "Button1",
        .role = "close button",
        .bounds = { 256, 216, 75, 25 },
        .text = "CHIUDI",
        .font = TFont { "MS Sans Serif", 13, TFontStyle::Bold, clWindowText },
        .tabOrder = 0,
        .handler = &F::Button1Click },
});

} // namespace

std::vector<DrawnText> TFormrisultato::drawnTexts()
{
    return toolkit::drawnTexts<F>(form, controls);
}

TFormrisultato::TFormrisultato()
{
    build<F>(*this, form, controls, &F::FormShow);
}

void TFormrisultato::FormShow()
{
    const exercise::Verdict& verdict = Formesercizio->Giudica();
    Label5->setCaption(QString::fromStdString(verdict.leftNumber));
    Label2->setCaption(QString::fromStdString(verdict.rightNumber));
    Label1->setCaption(QString::fromStdString(verdict.word));
    Label3->setCaption(QString::fromStdString(verdict.sentence));
    // The "e" waits, hidden, for the first verdict.
    Label6->setVisible(true);
    Button1->setCaption(QString::fromStdString(verdict.buttonCaption));
    // The button takes the focus at each activation, and a screen reader
    // speaks its description with it: the verdict as the child reads it,
    // the typed numbers isolated in it as in the boxes' messages.
    setAccessibleDescriptionOf(Button1,
        Label1->accessibleName() + QStringLiteral(": ") + isolated(Label5->accessibleName())
            + QStringLiteral(" ") + Label6->accessibleName() + QStringLiteral(" ")
            + isolated(Label2->accessibleName()) + QStringLiteral(", ") + Label3->accessibleName());
}

void TFormrisultato::Button1Click()
{
    Close();
}
