// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <toolkit/buttons.h>
#include <toolkit/form.h>
#include <toolkit/graphics.h>
#include <toolkit/memo.h>
#include <toolkit/timer.h>

#include <vector>

// Introduces the program's authors: a picture and four lines in a box whose
// background blinks, from start-up to exit, shown or not.
class TFormabout : public toolkit::TForm {
    Q_OBJECT

public:
    TFormabout();

    // The texts this window draws in or on system colours.
    static std::vector<toolkit::DrawnText> drawnTexts();

    toolkit::TImage* Image1 = nullptr;
    toolkit::TMemo* Memo1 = nullptr;
    toolkit::TBitBtn* BitBtn1 = nullptr;
    toolkit::TTimer* Timer1 = nullptr;

    void Timer1Timer();
};

extern TFormabout* Formabout;
