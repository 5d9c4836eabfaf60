// SPDX-License-Identifier: GPL-3.0-or-later
#include <about.h>
#include <esercizio.h>
#include <risultato.h>

#include <toolkit/application.h>

int main(int argc, char** argv)
{
    const auto application = toolkit::TApplication::Open(argc, argv);
    Application->SetIcon(QStringLiteral(":/assets/beachball.png"));
    Application->CreateForm(Formesercizio);
    Application->CreateForm(Formrisultato);
    Application->CreateForm(Formabout);
    return Application->Run();
}
