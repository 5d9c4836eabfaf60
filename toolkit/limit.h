// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace toolkit {

// How long a box's text may grow, and the one rule for whatever comes in, by
// a key, a paste, a drop, an input method or a screen reader's edit: what
// would make it longer is refused whole, with a beep, before the box
// changes, so its text and its undo stay as they were. Qt's own cap would
// keep what fits, and could split a character in two. So is a text with
// half a character: Qt's bridge to AT-SPI cuts one so when it is given its
// length in characters, not in UTF-16 code units.
class TextLimit {
public:
    // Whether `added` in place of `removed` characters of the text fits;
    // when it does not, the box refuses it.
    bool takes(qsizetype removed, const QString& added);

protected:
    explicit TextLimit(qsizetype most)
        : most_(most)
    {
    }
    ~TextLimit() = default;
    TextLimit(const TextLimit&) = delete;
    TextLimit& operator=(const TextLimit&) = delete;

    // The text's length, in UTF-16 code units as Qt counts it.
    virtual qsizetype textLength() const = 0;
    // The characters `text` adds to the box.
    virtual qsizetype lengthOf(const QString& text) const { return text.size(); }
    // Told of a refusal, after the beep.
    virtual void refused() = 0;

private:
    qsizetype most_;
};

} // namespace toolkit
