#pragma once

#include <QFrame>
#include <QLabel>
#include <QPixmap>

namespace toolkit {

// The picture in the file at `path`, read by the reader its name's ending
// names; a null pixmap when there is none.
QPixmap readPicture(const QString& path);

// A raised rectangular frame: light on the top and left, shadow on the
// bottom and right. It paints nothing inside.
class TBevel : public QFrame {
    Q_OBJECT

public:
    explicit TBevel(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A picture drawn at its natural size from the top-left corner of its box,
// never stretched, and clipped to the box.
class TImage : public QLabel {
    Q_OBJECT

public:
    explicit TImage(QWidget* parent);

    // `description` is what a screen reader says of the picture.
    void setPicture(const QString& path, const QString& description);
};

} // namespace toolkit
