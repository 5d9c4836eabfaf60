// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup.h"

#include "about.h"
#include "esercizio.h"
#include "risultato.h"

#include <toolkit/application.h>

// The windows reach one another through these three global pointers, so all must be created before
// a handler runs.
void createForms()
{
    Application->SetIcon(QStringLiteral(":/assets/beachball.png"));
    Application->CreateForm(Formesercizio);
    Application->CreateForm(Formrisultato);
    Application->CreateForm(Formabout);
}
