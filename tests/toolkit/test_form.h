// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <toolkit/layout.h>

#include <stdexcept>

// A small form with one control of each kind the layer offers, and a tab
// order that differs from the creation order.
class TestForm : public toolkit::TForm {
    Q_OBJECT

public:
    explicit TestForm(const toolkit::FormLayout& layout);

    // These stay null until the constructor's build has run; the table in test_form.cpp names each
    // of them by pointer to member.
    toolkit::TBevel* Bevel1 = nullptr;
    toolkit::TLabel* Label1 = nullptr;
    toolkit::TLabel* Label2 = nullptr;
    toolkit::TSpeedButton* SpeedButton1 = nullptr;
    toolkit::TImage* Image1 = nullptr;
    toolkit::TButton* Button2 = nullptr;
    toolkit::TEdit* Edit1 = nullptr;
    toolkit::TButton* Button1 = nullptr;
    toolkit::TEdit* Edit2 = nullptr;
    toolkit::TBitBtn* BitBtn1 = nullptr;
    toolkit::TMemo* Memo1 = nullptr;
    toolkit::TTimer* Timer1 = nullptr;

    // The handlers below do nothing but count, so a test can tell from the numbers that one ran,
    // and how often.
    int activations = 0;
    int button1Clicks = 0;
    int button2Clicks = 0;
    int speedClicks = 0;
    int ticks = 0;
    // Stays set until the test clears it, so each click on SpeedButton1 fails meanwhile.
    bool failNext = false;
    bool ranPastFailure = false;

    void FormActivate() { ++activations; }
    void Button1Click() { ++button1Clicks; }
    void Button2Click() { ++button2Clicks; }
    void SpeedButton1Click()
    {
        // Counted before the throw, so a failing click counts too, while ranPastFailure is set
        // after it and stays false.
        ++speedClicks;
        if (failNext)
            throw std::runtime_error("'x' is not a valid integer value");
        ranPastFailure = true;
    }
    void Timer1Timer() { ++ticks; }
};

toolkit::FormLayout testFormLayout(const char* name, QRect bounds);
