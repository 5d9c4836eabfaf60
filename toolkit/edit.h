// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colors.h"
#include "fonts.h"
#include "limit.h"

#include <QClipboard>
#include <QLineEdit>

namespace toolkit {

// A single-line text box that takes any text, unfiltered, up to maxLength
// characters. Focus from the keyboard or from the program selects the whole
// text, so typing replaces it; a mouse click only places the caret.
class TEdit : public QLineEdit, public TextLimit {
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
    // Puts `text` in place of the selection, or at the caret, as one step of
    // undo of its own, as Qt's paste does; it must fit.
    void insertStep(const QString& text);

signals:
    // A key, paste, drop, input method or screen reader's text that would
    // have made the text longer than maxLength, refused whole: the text
    // stays as it was.
    void textRefused();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    qsizetype textLength() const override { return text().size(); }
    void refused() override { emit textRefused(); }

private:
    void pasteFrom(QClipboard::Mode mode);
};

} // namespace toolkit
