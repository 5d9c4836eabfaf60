#include "graphics.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

namespace toolkit {

QPixmap readPicture(const QString& path)
{
    const QString key = QStringLiteral("toolkit:") + path;
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    // Left to find a reader by itself, Qt first loads every image format
    // plugin to ask whether it reads the file.
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    pixmap = QPixmap::fromImage(reader.read());
    if (pixmap.isNull())
        pixmap.load(path);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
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
    const QRect r = rect().adjusted(0, 0, -1, -1);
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
    setPixmap(readPicture(path));
    setAccessibleName(description);
}

} // namespace toolkit
