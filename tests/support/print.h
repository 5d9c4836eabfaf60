// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <ostream>

// Texts print as themselves when a check fails. Every file of a test
// program that compares texts includes it, or none does: the linker keeps
// one printer for the program.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
