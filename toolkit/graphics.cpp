// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics.h"

#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>

#include <cmath>

namespace toolkit {

namespace {

// The picture in `file`, read once: left to find a reader by itself, Qt
// first loads every image format plugin to ask whether it reads the file.
QPixmap readPicture(const QString& file)
{
    const QString key = QStringLiteral("toolkit:") + file;
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;
    QImageReader reader(file, QFileInfo(file).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    picture = QPixmap::fromImage(reader.read());
    if (picture.isNull())
        picture.load(file);
    QPixmapCache::insert(key, picture);
    return picture;
}

// "name@3x.png", else "name@2x.png", drawn for the densest screen up to
// `ratio` that has one beside "name.png"; else "name.png" itself.
QString drawnFor(const QString& path, qreal ratio)
{
    const QString suffix = QFileInfo(path).suffix();
    const qsizetype dot = suffix.isEmpty() ? path.size() : path.size() - suffix.size() - 1;
    for (int times = static_cast<int>(std::ceil(ratio)); times >= 2; --times) {
        QString dense = path;
        dense.insert(dot, QStringLiteral("@%1x").arg(times));
        if (QFileInfo::exists(dense))
            return dense;
    }
    return path;
}

} // namespace

QPixmap sharpPicture(const QString& path, qreal ratio)
{
    // Qt's reader takes the ratio a picture was drawn for from its "@2x" name.
    QPixmap picture = readPicture(drawnFor(path, ratio));
    if (!picture.isNull() && picture.devicePixelRatio() != ratio) {
        const QSize size = (picture.deviceIndependentSize() * ratio).toSize();
        picture = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        picture.setDevicePixelRatio(ratio);
    }
    return picture;
}

TBevel::TBevel(QWidget* parent)
    : QFrame(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TBevel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // right() and bottom() are the box's last column and row already.
    const QRect r = rect();
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}

TImage::TImage(QWidget* parent)
    : QLabel(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setScaledContents(false);
}

void TImage::setPicture(const QString& path, const QString& description)
{
    setPixmap(sharpPicture(path, devicePixelRatio()));
    setAccessibleName(description);
}

} // namespace toolkit
