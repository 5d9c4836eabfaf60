// SPDX-License-Identifier: GPL-3.0-or-later
#include "buttons.h"

#include "control.h"
#include "graphics.h"

#include <QIcon>
#include <QKeyEvent>
#include <QPixmap>

namespace toolkit {

namespace {

// Push buttons with their own keyboard rules on top of Qt's. A focused TButton takes a key in a
// fixed order: arrows move the focus, plain Enter clicks it, a typed accelerator clicks the
// matching button in the same window, and the rest goes to QPushButton. TBitBtn inherits this and
// adds a picture and closing; TSpeedButton takes no focus and stays outside the accelerator
// search.
constexpr QSize glyphSize { 18, 18 };

bool isPlainEnter(const QKeyEvent* key)
{
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // The keypad modifier is left out of the mask, so Enter on the number pad counts as plain too.
    const auto held
        = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    return enter && held == Qt::NoModifier;
}

// The visible, enabled button of `window` whose accelerator is `typed`.
TButton* buttonWithAccelerator(QWidget* window, const QString& typed)
{
    // Keys such as F1 give no printable text and end here.
    if (typed.size() != 1 || !typed[0].isPrint())
        return nullptr;
    for (auto* button : window->findChildren<TButton*>()) {
        const QChar accelerator = acceleratorOf(button->text());
        if (!accelerator.isNull() && accelerator.toUpper() == typed[0].toUpper()
            && button->isVisibleTo(window) && button->isEnabled())
            return button;
    }
    return nullptr;
}

// A button's key (Alt with its accelerator, or a speed button's own)
// presses it at once, as a click does, and leaves the focus where it is;
// Qt would focus it and press it a moment later, shown pushed in meanwhile.
bool pressedByKey(QAbstractButton* button, QEvent* event)
{
    if (event->type() != QEvent::Shortcut)
        return false;
    if (button->isEnabled())
        button->click();
    return true;
}

} // namespace

TButton::TButton(QWidget* parent)
    : QPushButton(parent)
{
    setAutoDefault(false);
    setFocusPolicy(Qt::StrongFocus);
}

void TButton::setTextFont(const TFont& font)
{
    applyFont(this, font, QPalette::ButtonText);
}

bool TButton::event(QEvent* event)
{
    return pressedByKey(this, event) || QPushButton::event(event);
}

void TButton::keyPressEvent(QKeyEvent* event)
{
    const bool alt = event->modifiers() & Qt::AltModifier;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        // Alt with an arrow is left to the parent widget.
        if (alt)
            event->ignore();
        else
            focusNextPrevChild(event->key() == Qt::Key_Right || event->key() == Qt::Key_Down);
        return;
    default:
        if (isPlainEnter(event)) {
            click();
            return;
        }
        // Without Alt, a letter alone is enough: "s" clicks the button captioned "&Save".
        if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            if (auto* target = buttonWithAccelerator(window(), event->text())) {
                target->click();
                return;
            }
        }
    }
    QPushButton::keyPressEvent(event);
}

TSpeedButton::TSpeedButton(QWidget* parent)
    : QPushButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoDefault(false);
}

void TSpeedButton::setCaption(const QString& caption)
{
    // Qt gives a button the shortcut of its caption's "&", none here.
    setText(caption);
    setShortcut(key_);
}

void TSpeedButton::setTextFont(const TFont& font)
{
    applyFont(this, font, QPalette::ButtonText);
}

void TSpeedButton::setKey(const QKeySequence& key)
{
    key_ = key;
    setShortcut(key_);
}

bool TSpeedButton::event(QEvent* event)
{
    // Qt sends no shortcut to a hidden button.
    return pressedByKey(this, event) || QPushButton::event(event);
}

TBitBtn::TBitBtn(QWidget* parent)
    : TButton(parent)
{
    setIconSize(glyphSize);
    // The kind is read at each click, so it may be set after construction.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (kind_ == Kind::Close)
            window()->close();
    });
}

void TBitBtn::setGlyph(const QString& path)
{
    QString disabled = path;
    // "ok.png" gives "ok-disabled.png".
    disabled.insert(disabled.lastIndexOf(u'.'), QStringLiteral("-disabled"));
    QIcon icon;
    icon.addPixmap(sharpPicture(path, devicePixelRatio()), QIcon::Normal);
    icon.addPixmap(sharpPicture(disabled, devicePixelRatio()), QIcon::Disabled);
    setIcon(icon);
}

} // namespace toolkit
