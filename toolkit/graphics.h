// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QLabel>
#include <QPixmap>

namespace toolkit {

// The picture at `path` for a screen of `ratio` device pixels to a pixel:
// from "name@2x.png" or "name@3x.png" beside it where there is one, scaled
// smoothly to a ratio in between. It keeps its size in the layout.
QPixmap sharpPicture(const QString& path, qreal ratio);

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
