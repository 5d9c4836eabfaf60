#pragma once

#include "colors.h"
#include "fonts.h"

#include <QPlainTextEdit>

namespace toolkit {

// A multi-line text box that wraps at its width and has no scroll bars:
// what falls below its lower edge is cut off. Enter starts a new line; Tab
// moves the focus on.
class TMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TMemo(QWidget* parent);

    void setLines(const QStringList& lines);
    QStringList lines() const;
    void setFontSpec(const TFont& font);
    void setColor(TColor color);
    TColor color() const { return color_; }

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    TColor color_ = clWindow;
};

} // namespace toolkit
