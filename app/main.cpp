// SPDX-License-Identifier: GPL-3.0-or-later
#include <startup.h>

#include <toolkit/application.h>

int main(int argc, char** argv)
{
    const auto application = toolkit::TApplication::open(argc, argv);
    createForms();
    return Application->Run();
}
