// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colors.h"

#include <QFont>

namespace toolkit {

enum class TFontStyle { Regular, Bold, Italic, BoldItalic };

// A font as the layouts describe it, with the colour its text is painted
// in. height is the character height in pixels, without internal leading:
// the em size.
struct TFont {
    const char* name;
    int height;
    TFontStyle style = TFontStyle::Regular;
    TColor color = clWindowText;

    // The same font with its height multiplied by `factor`, rounded.
    TFont scaled(double factor) const;
    // The pixel size the installed stand-in for the face is drawn at, so
    // that its text takes the room the layout gave the named face; the
    // height itself where no stand-in is installed.
    int pixelSize() const;
    QFont toQFont() const;
};

// The layouts name Windows faces. Map each to an installed face of like
// shapes, so the look does not hang on what fontconfig happens to pick.
void installFontSubstitutes();

} // namespace toolkit
