// SPDX-License-Identifier: GPL-3.0-or-later
#include "about.h"

#include <toolkit/layout.h>

#include <array>

// Describes a window as data, one record for the form and one row for each control, and hands both
// to the toolkit's build in the constructor. The rows tie controls to the class's member pointers
// and the timer to its handler. After that the only behaviour written here is the timer's, which
// switches the memo's background between two colours.
TFormabout* Formabout = nullptr;

namespace {

using namespace toolkit;
using F = TFormabout;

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
        .font = TFont { "MS Sans Serif", 11, TFontStyle::Bold, clWindowText },
        .color = clWindow,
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

TFormabout::TFormabout()
{
    build<F>(*this, form, controls);
}

// The memo's present colour is the only state: there is no flag to keep in step. At the table's
// 500 ms interval a full cycle, clWindow to clLime and back, takes 1000 ms. A memo given a third
// colour matches neither branch and keeps it.
void TFormabout::Timer1Timer()
{
    if (Memo1->color() == clWindow)
        Memo1->setColor(clLime);
    else if (Memo1->color() == clLime)
        Memo1->setColor(clWindow);
}
