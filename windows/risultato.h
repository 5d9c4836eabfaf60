// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <toolkit/buttons.h>
#include <toolkit/form.h>
#include <toolkit/label.h>

#include <vector>

// Tells the child whether the two numbers give the target. It judges again
// every time it becomes the active window, not only when it is shown.
class TFormrisultato : public toolkit::TForm {
    Q_OBJECT

public:
    TFormrisultato();

    // The texts this window draws in or on system colours.
    static std::vector<toolkit::DrawnText> drawnTexts();

    toolkit::TLabel* Label1 = nullptr;
    toolkit::TLabel* Label2 = nullptr;
    toolkit::TLabel* Label3 = nullptr;
    toolkit::TLabel* Label5 = nullptr;
    toolkit::TLabel* Label6 = nullptr;
    toolkit::TButton* Button1 = nullptr;

    void FormShow();
    void Button1Click();
};

extern TFormrisultato* Formrisultato;
