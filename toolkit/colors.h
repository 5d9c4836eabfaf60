// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPalette>
#include <QRgb>

#include <initializer_list>
#include <span>
#include <utility>

class QWidget;

namespace toolkit {

// The palette every window of the program is painted with, set by the
// application object (choosePalette()). Every role of every group is set,
// so nothing of the application's palette shows through.
const QPalette& systemPalette();
void setSystemPalette(const QPalette& palette);

// The classic light system colours.
const QPalette& classicPalette();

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
    QColor toQColor() const { return toQColor(systemPalette()); }
    // As it would be painted with `palette` as the system palette.
    QColor toQColor(const QPalette& palette) const;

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

// A text as a window draws it: in `ink` on `ground`.
struct DrawnText {
    TColor ink;
    TColor ground;
};

// WCAG's contrast ratio of two colours, from 1 to 21.
double contrast(QColor a, QColor b);

// The desktop's palette, whole, where each of `texts` stands out from its
// ground in it by at least 4.5 : 1, as WCAG asks of text; otherwise the
// classic palette, whole. The windows' own colours are fixed, and a dark
// scheme's white text on the exercise window's yellow cannot be read; a
// mix of the two palettes would be neither the desktop's nor the classic
// look.
QPalette choosePalette(const QPalette& desktop, std::span<const DrawnText> texts);

// Paints each role of `widget` in its colour, now and whenever the widget
// is painted again (paintAgain()).
void paintRoles(
    QWidget* widget, std::initializer_list<std::pair<QPalette::ColorRole, TColor>> roles);

// Gives `widget` its palette again: a window the system palette, any other
// widget its parent's, each with the roles paintRoles() gave it, their
// system colours taken anew. A platform theme may have set a palette of its
// own on every widget.
void paintAgain(QWidget* widget);

} // namespace toolkit
