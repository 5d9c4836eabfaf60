// SPDX-License-Identifier: GPL-3.0-or-later
#include "colors.h"

namespace toolkit {

namespace {

// The classic Windows values of the system colours, as each role of a Qt
// palette uses them; a disabled control's text is grey.
constexpr QRgb face = 0xC0C0C0;

struct SystemColor {
    QPalette::ColorRole role;
    QRgb rgb;
    QRgb disabled;
};

constexpr SystemColor systemColors[] = {
    { QPalette::Window, face, face }, // dialogs have the face of buttons
    { QPalette::WindowText, 0x000000, 0x808080 },
    { QPalette::Base, 0xFFFFFF, face }, // a text box; a disabled one shows the face
    { QPalette::AlternateBase, 0xFFFFFF, face },
    { QPalette::Text, 0x000000, 0x808080 },
    { QPalette::PlaceholderText, 0x808080, 0x808080 },
    { QPalette::Button, face, face },
    { QPalette::ButtonText, 0x000000, 0x808080 },
    { QPalette::BrightText, 0xFFFFFF, 0xFFFFFF },
    // The bevels of buttons and frames, from the lit edge to the shadow.
    { QPalette::Light, 0xFFFFFF, 0xFFFFFF },
    { QPalette::Midlight, 0xDFDFDF, 0xDFDFDF },
    { QPalette::Mid, 0xA0A0A0, 0xA0A0A0 },
    { QPalette::Dark, 0x808080, 0x808080 },
    { QPalette::Shadow, 0x000000, 0x000000 },
    { QPalette::Highlight, 0x000080, 0x808080 },
    { QPalette::HighlightedText, 0xFFFFFF, face },
    { QPalette::Link, 0x0000FF, 0x808080 },
    { QPalette::LinkVisited, 0x800080, 0x808080 },
    { QPalette::ToolTipBase, 0xFFFFE1, 0xFFFFE1 },
    { QPalette::ToolTipText, 0x000000, 0x808080 },
};

} // namespace

const QPalette& systemPalette()
{
    static const QPalette palette = [] {
        // Qt's palette for that face, whatever the application's is.
        QPalette fixed(QColor::fromRgb(face));
        for (const SystemColor& color : systemColors) {
            fixed.setColor(QPalette::Active, color.role, QColor::fromRgb(color.rgb));
            fixed.setColor(QPalette::Inactive, color.role, QColor::fromRgb(color.rgb));
            fixed.setColor(QPalette::Disabled, color.role, QColor::fromRgb(color.disabled));
        }
        // A role the table does not name (a later Qt's) keeps that value,
        // set all the same.
        for (int group = 0; group < QPalette::NColorGroups; ++group) {
            for (int role = 0; role < QPalette::NColorRoles; ++role) {
                const auto g = static_cast<QPalette::ColorGroup>(group);
                const auto r = static_cast<QPalette::ColorRole>(role);
                if (r != QPalette::NoRole)
                    fixed.setBrush(g, r, fixed.brush(g, r));
            }
        }
        return fixed;
    }();
    return palette;
}

QColor TColor::toQColor() const
{
    if (isSystem())
        return systemPalette().color(QPalette::Active, role_);
    return QColor::fromRgb(rgb_);
}

} // namespace toolkit
