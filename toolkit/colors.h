// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPalette>
#include <QRgb>

namespace toolkit {

// The palette every window of the program is painted with: the light
// classic system colours, whatever the desktop's style, palette or colour
// scheme. The windows' own colours are fixed, so the system colours drawn
// on them must be too: a dark scheme's white text on the exercise window's
// yellow cannot be read. Every role of every group is set, so nothing of
// an application palette shows through.
const QPalette& systemPalette();

// A colour as the layouts name it: either fixed, or one of the system
// colours, taken from systemPalette() when it is used. Two system colours
// compare by name, not by value.
class TColor {
public:
    constexpr TColor(QRgb rgb)
        : rgb_(rgb)
    {
    }

    static constexpr TColor system(QPalette::ColorRole role)
    {
        TColor color(0);
        color.role_ = role;
        return color;
    }

    bool isSystem() const { return role_ != QPalette::NoRole; }
    QColor toQColor() const;

    friend constexpr bool operator==(TColor, TColor) = default;

private:
    QRgb rgb_;
    QPalette::ColorRole role_ = QPalette::NoRole;
};

inline constexpr TColor clYellow { 0xFFFF00 };
inline constexpr TColor clPurple { 0x800080 };
inline constexpr TColor clMaroon { 0x800000 };
inline constexpr TColor clBlue { 0x0000FF };
inline constexpr TColor clNavy { 0x000080 };
inline constexpr TColor clAqua { 0x00FFFF };
inline constexpr TColor clFuchsia { 0xFF00FF };
inline constexpr TColor clLime { 0x00FF00 };

// Background of text boxes, their text, and the face of buttons and dialogs.
inline constexpr TColor clWindow = TColor::system(QPalette::Base);
inline constexpr TColor clWindowText = TColor::system(QPalette::WindowText);
inline constexpr TColor clBtnFace = TColor::system(QPalette::Button);

} // namespace toolkit
