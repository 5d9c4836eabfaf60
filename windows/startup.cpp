// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup.h"

#include "about.h"
#include "esercizio.h"
#include "risultato.h"

#include <toolkit/application.h>

#include <utility>
#include <vector>

void createForms()
{
    Application->SetIcon(QStringLiteral(":/assets/beachball.png"));
    // The system colours are chosen for every text before the first window
    // is made.
    std::vector<toolkit::DrawnText> texts;
    for (const auto& window :
        { TFormesercizio::drawnTexts(), TFormrisultato::drawnTexts(), TFormabout::drawnTexts() })
        texts.insert(texts.end(), window.begin(), window.end());
    Application->setDrawnTexts(std::move(texts));
    Application->CreateForm(Formesercizio);
    Application->CreateForm(Formrisultato);
    Application->CreateForm(Formabout);
}
