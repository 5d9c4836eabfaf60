// SPDX-License-Identifier: GPL-3.0-or-later
#include "fonts.h"

#include <QFontDatabase>

#include <array>
#include <cmath>
#include <cstring>

namespace toolkit {

namespace {

// The Windows faces the layouts name, the installed face drawn in the place
// of each, and the factor on the pixel size that makes the stand-in take the
// room the layout gave the original. Each factor was found once, at 96 dpi,
// by drawing the labels whose text the layouts fix at candidate factors:
// it is the middle of the range that gives the smallest worst width error
// with every height within 2 px of the laid-out one. Every button caption,
// box and memo text still fits its control.
struct Substitute {
    const char* face;
    const char* standIn;
    double sizeFactor;
};

constexpr Substitute substitutes[] = {
    // Comic Neue was drawn as a cleaner Comic Sans with the same feel, but
    // runs small: at 13 px bold "Addizione" is 53 x 15 and "Sottrazione"
    // 63 x 15, laid out 62 x 19 and 73 x 19. From 1.12 to 1.19 (15 px) they
    // are 61 x 18 and 72 x 18.
    { "Comic Sans MS", "Comic Neue", 1.15 },
    // Liberation Sans shares Arial's metrics. No Arial text is fixed, but
    // the result window's numbers start 204 px wide, as wide as their names
    // "Label2" and "Label5" at 64 px bold (203 px here), and two digits from
    // the left number's place end 1 px before the "e".
    { "Arial", "Liberation Sans", 1.0 },
    // Liberation Sans for MS Sans Serif runs small: at 19 px bold italic
    // "Scegli il segno" is 133 x 21, laid out 150 x 24, and at 32 px bold
    // "0" is 18 x 36 for 20 x 37. From 1.08 to 1.11 (21 and 35 px) the three
    // prompts are within 4.5 % of their widths and 1 px of their heights,
    // and "=", "0" and "e" within 1 px (5 %) of their widths and 2 px of
    // their heights; above 1.11 these come out 4 px too tall.
    { "MS Sans Serif", "Liberation Sans", 1.09 },
};

// The substitute for `face` whose stand-in is installed, or none. The face
// asked of Qt is then the stand-in by its own name: asked for the Windows
// face, Qt has fontconfig sort every installed face as a fallback for it,
// for each size and style, before it takes the substitute. With none, the
// named face is asked for, and drawn in whatever fontconfig finds for it.
const Substitute* installedSubstitute(const char* face)
{
    // Looked up once, in the list of installed faces: asking fontconfig
    // whether a face is there costs as much as resolving a font.
    static const std::array<bool, std::size(substitutes)> installed = [] {
        const QStringList families = QFontDatabase::families();
        std::array<bool, std::size(substitutes)> found {};
        for (std::size_t i = 0; i < std::size(substitutes); ++i)
            found[i] = families.contains(QString::fromUtf8(substitutes[i].standIn));
        return found;
    }();
    for (std::size_t i = 0; i < std::size(substitutes); ++i)
        if (std::strcmp(substitutes[i].face, face) == 0)
            return installed[i] ? &substitutes[i] : nullptr;
    return nullptr;
}

} // namespace

TFont TFont::scaled(double factor) const
{
    TFont font = *this;
    font.height = static_cast<int>(std::lround(height * factor));
    return font;
}

int TFont::pixelSize() const
{
    // A factor was measured on its stand-in: whatever fontconfig draws
    // where the stand-in is missing takes the layout's own size.
    const Substitute* substitute = installedSubstitute(name);
    return static_cast<int>(std::lround(height * (substitute ? substitute->sizeFactor : 1.0)));
}

QFont TFont::toQFont() const
{
    const Substitute* substitute = installedSubstitute(name);
    QFont font(QString::fromUtf8(substitute ? substitute->standIn : name));
    font.setPixelSize(pixelSize());
    font.setBold(style == TFontStyle::Bold || style == TFontStyle::BoldItalic);
    font.setItalic(style == TFontStyle::Italic || style == TFontStyle::BoldItalic);
    return font;
}

void installFontSubstitutes()
{
    for (const Substitute& substitute : substitutes)
        QFont::insertSubstitution(
            QString::fromUtf8(substitute.face), QString::fromUtf8(substitute.standIn));
}

} // namespace toolkit
