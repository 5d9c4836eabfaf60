// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colors.h"

#include <QDialog>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <span>

class QLabel;
class QPushButton;
class QScreen;
class QScrollArea;

namespace toolkit {

class BoxText;

// The two modal boxes of the program: the plain message box and the error
// box. Both are captioned with the application title and have one "OK"
// button, which Enter and Escape press. A box opens centred on the screen
// of the active window, its text wrapped to at most half that screen's
// width, and at least as wide as its title bar needs to show the caption
// whole; it never reaches past the screen's free area: a text too long for
// it scrolls, in a box as tall as that area.
class TMessageDialog : public QDialog {
    Q_OBJECT

public:
    enum class Kind { Message, Error };

    // `owner` is the window the box speaks for: on a compositor the box
    // belongs to it, and the box closes back onto it.
    TMessageDialog(
        Kind kind, const QString& caption, const QString& text, QWidget* owner = nullptr);

    Kind kind() const { return kind_; }
    QWidget* owner() const { return owner_; }
    // The text as given; a message box draws its "&" as an accelerator mark,
    // an error box shows it as it is.
    QString text() const { return text_; }
    // What the user reads.
    QString shownText() const;
    // The same, a line each as the box wraps it.
    QStringList shownLines() const;
    // Back on screen and in front, if it is up at all.
    void bringToFront();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Sizes the box for its screen, counting `frame` as the window
    // manager's frame around it, and centres it there.
    void fit(QMargins frame);

    Kind kind_;
    QString text_;
    QPointer<QWidget> owner_;
    QPointer<QScreen> screen_;
    QLabel* icon_ = nullptr;
    QScrollArea* scroller_ = nullptr;
    BoxText* shown_ = nullptr;
    QPushButton* ok_ = nullptr;
    QMargins fittedFrame_;
};

// While a hook is set, every box is built as usual and handed to it instead
// of being run, so tests read and answer boxes without blocking.
using BoxHook = std::function<void(TMessageDialog& box)>;
void setBoxHook(BoxHook hook);

// Shows `box` modally, or hands it to the hook.
void runBox(TMessageDialog& box);

// What a box draws in system colours: its text on its ground, and its
// button's caption on the face.
std::span<const DrawnText> boxTexts();

// The error box's text: the message, with a full stop when it is not empty
// and its last character sorts after "." (in Windows-1252, which puts every
// letter beyond ASCII after it).
QString errorBoxText(const QString& message);

} // namespace toolkit
