// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colors.h"
#include "fonts.h"

#include <QClipboard>
#include <QLineEdit>

namespace toolkit {

// A single-line text box that takes any text, unfiltered, up to maxLength
// characters. Focus from the keyboard or from the program selects the whole
// text, so typing replaces it; a mouse click only places the caret.
class TEdit : public QLineEdit {
    Q_OBJECT

public:
    // Qt lays the whole line out again at every key: a million characters
    // pasted take 0.44 s a key, and a key held down freezes the program.
    // At this length a key costs about 5 ms; Qt's own cap, 32767, 30 ms.
    // Counted in UTF-16 code units, as Qt counts a text's length.
    static constexpr int maxLength = 10000;

    explicit TEdit(QWidget* parent);

    void setTextFont(const TFont& font);
    void setColor(TColor color);
    // Focus from the program, the whole text selected: a box that has the
    // focus already gets no focus-in to select it.
    void focusAndSelectAll();

signals:
    // A key, paste, drop or input method text that would have made the text
    // longer than maxLength, refused whole: the text stays as it was.
    void textRefused();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Whether `added` characters in place of `removed` ones fit; when they
    // do not, the box refuses them.
    bool takes(qsizetype removed, qsizetype added);
    bool takesPaste(QClipboard::Mode mode, qsizetype removed);
};

} // namespace toolkit
