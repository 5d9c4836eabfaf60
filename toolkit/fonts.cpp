#include "fonts.h"

#include <cmath>

namespace toolkit {

TFont TFont::scaled(double factor) const
{
    TFont font = *this;
    font.height = static_cast<int>(std::lround(height * factor));
    return font;
}

QFont TFont::toQFont() const
{
    QFont font(QString::fromUtf8(name));
    font.setPixelSize(height);
    font.setBold(style == TFontStyle::Bold || style == TFontStyle::BoldItalic);
    font.setItalic(style == TFontStyle::Italic || style == TFontStyle::BoldItalic);
    return font;
}

void installFontSubstitutes()
{
    // Comic Neue was drawn as a cleaner Comic Sans with the same feel.
    QFont::insertSubstitution(QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"));
    // Liberation Sans shares Arial's metrics; MS Sans Serif is a sans of
    // nearly the same widths, and Liberation Sans keeps its sizes closest.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
}

} // namespace toolkit
