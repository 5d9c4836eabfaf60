// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fonts.h"

#include <QKeySequence>
#include <QPushButton>

namespace toolkit {

// A push button that takes the keyboard focus. Enter and Space press it; the
// arrow keys move the focus along the tab order; the "&" character of its
// caption presses it with Alt from anywhere in its window, and alone while a
// button has the focus.
class TButton : public QPushButton {
    Q_OBJECT

public:
    explicit TButton(QWidget* parent);

    void setCaption(const QString& caption) { setText(caption); }
    QString caption() const { return text(); }
    void setTextFont(const TFont& font);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// A push button that never takes the keyboard focus. The mouse presses it,
// and so does its key, given apart from its caption (which shows no "&"),
// from any control of its window while it is shown; a screen reader is
// told the key as the button's key binding.
class TSpeedButton : public QPushButton {
    Q_OBJECT

public:
    explicit TSpeedButton(QWidget* parent);

    void setCaption(const QString& caption);
    void setTextFont(const TFont& font);
    void setKey(const QKeySequence& key);
    QKeySequence key() const { return key_; }

protected:
    bool event(QEvent* event) override;

private:
    QKeySequence key_;
};

// A TButton with an 18 x 18 glyph left of its caption, 4 px apart, the two
// centred together, and a greyed twin of the glyph while disabled.
class TBitBtn : public TButton {
    Q_OBJECT

public:
    enum class Kind { Custom, Close };

    explicit TBitBtn(QWidget* parent);

    // The glyph at `path`; its greyed twin is the file of the same name
    // ending in "-disabled".
    void setGlyph(const QString& path);
    // A Close button closes its window instead of running a click handler.
    void setKind(Kind kind) { kind_ = kind; }
    Kind kind() const { return kind_; }

private:
    Kind kind_ = Kind::Custom;
};

} // namespace toolkit
