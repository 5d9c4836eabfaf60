// SPDX-License-Identifier: GPL-3.0-or-later
#include "limit.h"

#include <QApplication>

namespace toolkit {

bool TextLimit::takes(qsizetype removed, const QString& added)
{
    // At a limit of 10, a full box with 3 characters selected takes 3 more: 10 - 3 + 3 <= 10.
    if (added.isValidUtf16() && textLength() - removed + lengthOf(added) <= most_)
        return true;
    QApplication::beep();
    refused();
    return false;
}

} // namespace toolkit
