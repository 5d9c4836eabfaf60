// SPDX-License-Identifier: GPL-3.0-or-later
#include "colors.h"

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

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

// Every role of every group set, each as `palette` has it.
QPalette whole(QPalette palette)
{
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = static_cast<QPalette::ColorGroup>(group);
            const auto r = static_cast<QPalette::ColorRole>(role);
            if (r != QPalette::NoRole)
                palette.setBrush(g, r, palette.brush(g, r));
        }
    }
    return palette;
}

QPalette& current()
{
    static QPalette palette = classicPalette();
    return palette;
}

double luminance(QColor colour)
{
    auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF())
        + 0.0722 * linear(colour.blueF());
}

using PaintedRoles = std::vector<std::pair<QPalette::ColorRole, TColor>>;

// What paintRole() gave each widget, for as long as it lives.
std::unordered_map<const QWidget*, PaintedRoles>& paintedRoles()
{
    static std::unordered_map<const QWidget*, PaintedRoles> roles;
    return roles;
}

} // namespace

const QPalette& classicPalette()
{
    static const QPalette palette = [] {
        // Qt's palette for that face, whatever the application's is.
        QPalette fixed(QColor::fromRgb(face));
        for (const SystemColor& color : systemColors) {
            fixed.setColor(QPalette::Active, color.role, QColor::fromRgb(color.rgb));
            fixed.setColor(QPalette::Inactive, color.role, QColor::fromRgb(color.rgb));
            fixed.setColor(QPalette::Disabled, color.role, QColor::fromRgb(color.disabled));
        }
        // A role the table does not name (a later Qt's) keeps that value.
        return whole(fixed);
    }();
    return palette;
}

const QPalette& systemPalette()
{
    return current();
}

void setSystemPalette(const QPalette& palette)
{
    current() = whole(palette);
}

QColor TColor::toQColor(const QPalette& palette) const
{
    if (isSystem())
        return palette.color(QPalette::Active, role_);
    return QColor::fromRgb(rgb_);
}

double contrast(QColor a, QColor b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette choosePalette(const QPalette& desktop, std::span<const DrawnText> texts)
{
    const bool readable = std::all_of(texts.begin(), texts.end(), [&](const DrawnText& text) {
        return contrast(text.ink.toQColor(desktop), text.ground.toQColor(desktop)) >= 4.5;
    });
    return readable ? desktop : classicPalette();
}

void paintRoles(
    QWidget* widget, std::initializer_list<std::pair<QPalette::ColorRole, TColor>> roles)
{
    auto [painted, first] = paintedRoles().try_emplace(widget);
    if (first)
        QObject::connect(
            widget, &QObject::destroyed, widget, [widget] { paintedRoles().erase(widget); });
    PaintedRoles& given = painted->second;
    for (const auto& role : roles) {
        const auto same = std::find_if(given.begin(), given.end(), [&role](const auto& old) {
            return old.first == role.first;
        });
        if (same != given.end())
            same->second = role.second;
        else
            given.push_back(role);
    }
    paintAgain(widget);
}

void paintAgain(QWidget* widget)
{
    // A widget's own palette holds the roles set on it, and takes the rest
    // from its parent's.
    QPalette palette = widget->isWindow() ? systemPalette() : QPalette();
    if (const auto painted = paintedRoles().find(widget); painted != paintedRoles().end())
        for (const auto& [role, color] : painted->second)
            palette.setColor(role, color.toQColor());
    widget->setPalette(palette);
}

} // namespace toolkit
