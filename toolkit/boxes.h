// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>

#include <functional>

namespace toolkit {

// The two modal boxes of the program: the plain message box and the error
// box. Both are captioned with the application title and have one "OK"
// button, which Enter and Escape press.
class TMessageDialog : public QDialog {
    Q_OBJECT

public:
    enum class Kind { Message, Error };

    TMessageDialog(Kind kind, const QString& caption, const QString& text);

    Kind kind() const { return kind_; }
    // The text as given; a message box draws its "&" as an accelerator mark,
    // an error box shows it as it is.
    QString text() const { return text_; }
    // What the user reads.
    QString shownText() const;

private:
    Kind kind_;
    QString text_;
};

// While a hook is set, every box is built as usual and handed to it instead
// of being run, so tests read and answer boxes without blocking.
using BoxHook = std::function<void(TMessageDialog& box)>;
void setBoxHook(BoxHook hook);

// Shows `box` modally, or hands it to the hook.
void runBox(TMessageDialog& box);

// The error box's text: the message, with a full stop when it is not empty
// and its last character sorts after "." (in Windows-1252, which puts every
// letter beyond ASCII after it).
QString errorBoxText(const QString& message);

} // namespace toolkit

void ShowMessage(const QString& text);
