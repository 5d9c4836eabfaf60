// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exercise.h"

#include <toolkit/buttons.h>
#include <toolkit/edit.h>
#include <toolkit/form.h>
#include <toolkit/graphics.h>
#include <toolkit/label.h>

#include <string>
#include <utility>
#include <vector>

// The main window: the sign buttons, the exercise row to fill in, and the
// buttons to check, clear, leave and open the about window. It owns the
// exercise and renders it after every operation. A sign is its controls in
// the layout table (a frame, a caption, a button with its key, a prompt),
// room for them in the window, and its button's handler, which chooses the
// sign with that prompt. The two signs fill the room the window has for
// signs: a third moves other rows.
class TFormesercizio : public toolkit::TForm {
    Q_OBJECT

public:
    TFormesercizio();

    // The texts this window draws in or on system colours.
    static std::vector<toolkit::DrawnText> drawnTexts();

    toolkit::TBevel* Bevel2 = nullptr;
    toolkit::TBevel* Bevel1 = nullptr;
    toolkit::TLabel* Label1 = nullptr;
    toolkit::TSpeedButton* SpeedButton1 = nullptr;
    toolkit::TLabel* Label2 = nullptr;
    toolkit::TSpeedButton* SpeedButton2 = nullptr;
    toolkit::TLabel* Label3 = nullptr;
    toolkit::TLabel* Label5 = nullptr;
    toolkit::TLabel* Label7 = nullptr;
    toolkit::TLabel* Label8 = nullptr;
    toolkit::TLabel* Label9 = nullptr;
    toolkit::TSpeedButton* SpeedButton7 = nullptr;
    toolkit::TLabel* Label4 = nullptr;
    toolkit::TImage* Image1 = nullptr;
    toolkit::TImage* Image2 = nullptr;
    toolkit::TEdit* Edit1 = nullptr;
    toolkit::TButton* Button1 = nullptr;
    toolkit::TButton* Button2 = nullptr;
    toolkit::TEdit* Edit2 = nullptr;
    toolkit::TBitBtn* Btn1 = nullptr;

    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton7Click();
    void Button1Click();
    void Button2Click();
    void Btn1Click();

    void Pulisci();
    bool Valido(const QString& text) const;
    // The verdict on the exercise as it stands, for the result window; a
    // right answer clears the exercise.
    const exercise::Verdict& Giudica();

    // The controls of the exercise row by what they are for, for the code
    // and the tests alike; the members keep the layout's names.
    toolkit::TEdit* firstOperandBox() const { return Edit2; }
    toolkit::TEdit* secondOperandBox() const { return Edit1; }
    toolkit::TSpeedButton* goButton() const { return SpeedButton7; }

    // Tests fix the clock the target is drawn from.
    void setTimeOfDay(exercise::TimeOfDay clock) { exercise_.setClock(std::move(clock)); }

private:
    // What the child typed: the first operand, then the second.
    std::pair<std::string, std::string> typedOperands() const;
    void choose(const exercise::Sign& sign, toolkit::TLabel* prompt);
    void render();
    // The boxes' names and descriptions, which follow the sign and target.
    void describeRow();

    exercise::Exercise exercise_;
    // The chosen sign's prompt, shown as the rules say.
    toolkit::TLabel* prompt_ = nullptr;
};

extern TFormesercizio* Formesercizio;
