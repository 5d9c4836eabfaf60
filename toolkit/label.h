// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colors.h"
#include "fonts.h"

#include <QLabel>

namespace toolkit {

// A static text that keeps its top-left corner and takes the size of its
// text whenever the text or the font changes. The text is never markup; an
// "&" underlines the character after it. It is drawn on one line, as a text
// box shows it: a line break or another control character as a space, a
// tab up to the next tab stop. The background is the window's colour
// unless the label has its own.
class TLabel : public QLabel {
    Q_OBJECT

public:
    explicit TLabel(QWidget* parent);

    void setCaption(const QString& caption);
    QString caption() const { return text(); }
    void setTextFont(const TFont& font);
    void setColor(TColor color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void autoSize();
};

} // namespace toolkit
