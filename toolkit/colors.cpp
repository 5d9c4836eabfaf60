// SPDX-License-Identifier: GPL-3.0-or-later
#include "colors.h"

#include <QGuiApplication>

namespace toolkit {

QColor TColor::toQColor() const
{
    if (isSystem())
        return QGuiApplication::palette().color(QPalette::Active, role_);
    return QColor::fromRgb(rgb_);
}

} // namespace toolkit
