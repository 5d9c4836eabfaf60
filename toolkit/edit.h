// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colors.h"
#include "fonts.h"

#include <QLineEdit>

namespace toolkit {

// A single-line text box that takes any text of any length. Focus from the
// keyboard or from the program selects the whole text, so typing replaces
// it; a mouse click only places the caret.
class TEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TEdit(QWidget* parent);

    void setFontSpec(const TFont& font);
    void setColor(TColor color);
    // Focus from the program. A box that has the focus already gets no
    // focus-in, yet its text must be selected all the same.
    void SetFocus();

protected:
    void focusInEvent(QFocusEvent* event) override;
};

} // namespace toolkit
