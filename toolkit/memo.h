// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colors.h"
#include "fonts.h"
#include "limit.h"

#include <QPlainTextEdit>

namespace toolkit {

// A multi-line text box that wraps at its width and has no scroll bars:
// what falls below its lower edge is cut off. Enter starts a new line; Tab
// moves the focus on. The user can bring it to at most maxLength
// characters.
class TMemo : public QPlainTextEdit, public TextLimit {
    Q_OBJECT

public:
    // Qt wraps a word longer than a line in time that grows with the square
    // of its length, at every key: 40,000 digits take 0.4 s a key. At this
    // length the worst case, one unbroken word, stays under 8 ms a key.
    // Counted in UTF-16 code units, a line break as one.
    static constexpr int maxLength = 3000;

    explicit TMemo(QWidget* parent);

    void setLines(const QStringList& lines);
    QStringList lines() const;
    void setTextFont(const TFont& font);
    void setColor(TColor color);
    TColor color() const { return color_; }

signals:
    // A key, paste, drop, input method or screen reader's text that would
    // have made the text longer than maxLength, refused whole: the text
    // stays as it was.
    void textRefused();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

    qsizetype textLength() const override;
    qsizetype lengthOf(const QString& text) const override;
    void refused() override { emit textRefused(); }

private:
    qsizetype selectedLength() const;

    TColor color_ = clWindow;
};

} // namespace toolkit
