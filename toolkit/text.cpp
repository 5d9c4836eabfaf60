// SPDX-License-Identifier: GPL-3.0-or-later
#include "text.h"

#include <QMimeData>

namespace toolkit {

QString withControlPictures(QString text)
{
    // The pictures of U+0000 to U+001F stand in that order from U+2400;
    // DELETE's comes after them.
    constexpr char16_t pictures = 0x2400;
    constexpr char16_t deletePicture = 0x2421;
    for (QChar& c : text) {
        const char16_t code = c.unicode();
        if (code < 0x20 && code != u'\t' && code != u'\n')
            c = QChar(pictures + code);
        else if (code == 0x7F)
            c = QChar(deletePicture);
    }
    return text;
}

QString isolated(const QString& text)
{
    return QChar(0x2068) + text + QChar(0x2069);
}

QString textOf(const QMimeData* data)
{
    return data && data->hasText() ? data->text() : QString();
}

} // namespace toolkit
