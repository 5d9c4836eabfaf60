// SPDX-License-Identifier: GPL-3.0-or-later
#include "test_form.h"

#include <array>

namespace {

using namespace toolkit;
using F = TestForm;

// Builds one form out of a constant table: each row pairs a pointer to a member of the form with
// the name, bounds, caption and handler of its control. The constructor hands the table to
// `build`, and `testFormLayout` supplies the settings that belong to the window itself. The
// array's size has to follow its rows, since a size set too large would leave empty rows with a
// null `member`. Tab order is not row order: Button2 comes before Edit1 here but has `tabOrder` 3
// against 0. BitBtn1 and Memo1 start hidden, so a test that needs one has to show it.
const std::array<ControlRow<F>, 12> controls { {
    { .member = &F::Bevel1, .name = "Bevel1", .bounds = { 8, 8, 100, 60 } },
    { .member = &F::Label1, .name = "Label1", .bounds = { 16, 16, 200, 50 }, .text = "&Nome" },
    { .member = &F::Label2,
        .name = "Label2",
        .bounds = { 16, 40, 10, 10 },
        .text = "due",
        .font = TFont { "Arial", 20, TFontStyle::Bold, clBlue },
        .color = clLime },
    { .member = &F::SpeedButton1,
        .name = "SpeedButton1",
        .bounds = { 120, 8, 33, 25 },
        .text = "+",
        .key = "Alt+K",
        .handler = &F::SpeedButton1Click },
    { .member = &F::Image1,
        .name = "Image1",
        .bounds = { -16, 70, 40, 40 },
        .text = "tre rettangoli",
        .picture = ":/pictures/picture.png" },
    { .member = &F::Button2,
        .name = "Button2",
        .bounds = { 200, 120, 60, 25 },
        .text = "&Secondo",
        .tabOrder = 3,
        .handler = &F::Button2Click },
    { .member = &F::Edit1,
        .name = "Edit1",
        .bounds = { 40, 80, 60, 25 },
        .text = "?",
        .tabOrder = 0 },
    { .member = &F::Button1,
        .name = "Button1",
        .bounds = { 200, 80, 60, 25 },
        .text = "Primo",
        .tabOrder = 2,
        .handler = &F::Button1Click },
    { .member = &F::Edit2,
        .name = "Edit2",
        .bounds = { 120, 80, 60, 25 },
        .text = "?",
        .tabOrder = 1 },
    { .member = &F::BitBtn1,
        .name = "BitBtn1",
        .bounds = { 200, 160, 75, 25 },
        .text = "&Chiudi",
        .visible = false,
        .tabOrder = 4,
        .picture = ":/pictures/glyph.png",
        .kind = TBitBtn::Kind::Close },
    { .member = &F::Memo1,
        .name = "Memo1",
        .bounds = { 20, 120, 150, 50 },
        .text = "uno\ndue",
        .visible = false,
        .tabOrder = 5 },
    { .member = &F::Timer1, .name = "Timer1", .handler = &F::Timer1Timer, .interval = 60000 },
} };

} // namespace

TestForm::TestForm(const FormLayout& layout)
{
    build<F>(*this, layout, controls, &F::FormActivate);
}

FormLayout testFormLayout(const char* name, QRect bounds)
{
    // The form's yellow shows behind labels without a colour of their own, and `textHeight` is
    // what the font's height is divided by when controls scale.
    return { .name = name,
        .caption = name,
        .bounds = bounds,
        .color = clYellow,
        .font = { "MS Sans Serif", 11, TFontStyle::Regular, clWindowText },
        .textHeight = 13 };
}
