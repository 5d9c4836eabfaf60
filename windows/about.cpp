// SPDX-License-Identifier: GPL-3.0-or-later
#include "about.h"

#include <toolkit/layout.h>

#include <array>

// Builds the authors' window from two tables and makes its memo blink. The constructor hands both
// tables to build(); from then on Timer1 runs Timer1Timer(), which swaps the memo's ground between
// the two blinkColours. drawnTexts() reads the same tables without a window, since createForms()
// asks for the texts before it makes one.
TFormabout* Formabout = nullptr;

namespace {

using namespace toolkit;
using F = TFormabout;

// The memo's text, on either colour it blinks between.
constexpr TFont memoFont { "MS Sans Serif", 11, TFontStyle::Bold, clWindowText };
// Exactly two entries: Timer1Timer() unpacks them into two names, and a third would not compile.
// The first is also the memo's ground in the table below.
constexpr TColor blinkColours[] = { clWindow, clLime };

const FormLayout form {
    .name = "Formabout",
    .caption = "",
    .bounds = { 192, 183, 356, 196 },
    .color = clBtnFace,
    .font = { "MS Sans Serif", 11, TFontStyle::Regular, clWindowText },
    .textHeight = 13,
    // Its title bar stays blank.
    .accessibleName = "A proposito",
};

const auto controls = std::to_array<ControlRow<F>>({
    { .member = &F::Image1,
        .name = "Image1",
        .role = "girl picture",
        .bounds = { 24, 16, 105, 105 },
        .text = "una bambina con il vestito rosa",
        .picture = ":/assets/girl.png" },
    { .member = &F::Memo1,
        .name = "Memo1",
        .role = "authors box",
        .bounds = { 120, 16, 185, 65 },
        .text = "Io sono il gruppo di Addendi\n"
                "Il mio indirizzo web : \n"
                "https://addendi.example.org\n"
                "email: autori@example.org",
        .accessibleName = "presentazione",
        .font = memoFont,
        .color = blinkColours[0],
        .tabOrder = 0 },
    { .member = &F::BitBtn1,
        .name = "BitBtn1",
        .role = "close button",
        .bounds = { 232, 128, 75, 25 },
        .text = "&Chiudi",
        .tabOrder = 1,
        .picture = ":/assets/close.png",
        .kind = TBitBtn::Kind::Close },
    { .member = &F::Timer1,
        .name = "Timer1",
        .role = "blink timer",
        .handler = &F::Timer1Timer,
        .interval = 500 },
});

} // namespace

std::vector<DrawnText> TFormabout::drawnTexts()
{
    // The table names just the first of the memo's two grounds, so the loop adds the memo's text
    // on both.
    std::vector<DrawnText> texts = toolkit::drawnTexts<F>(form, controls);
    for (const TColor ground : blinkColours)
        texts.push_back({ memoFont.color, ground });
    return texts;
}

TFormabout::TFormabout()
{
    build<F>(*this, form, controls);
}

void TFormabout::Timer1Timer()
{
    const auto [window, lime] = blinkColours;
    // The memo's own colour tells which half of the blink it is in: window, lime after 500 ms,
    // window again after 1000. With any other colour the memo is left alone.
    if (Memo1->color() == window)
        Memo1->setColor(lime);
    else if (Memo1->color() == lime)
        Memo1->setColor(window);
}
