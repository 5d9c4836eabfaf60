// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's message and error boxes in tests: handed to the test as
// they open instead of waiting on screen for an answer.

#include <toolkit/boxes.h>

#include <QString>

#include <cstddef>
#include <vector>

namespace testsupport {

// While it lives, every box the program opens is built as usual and handed
// to `look` instead of being shown. Scopes nest: when one ends, the one
// around it takes the boxes again; with none left, they open on screen.
class BoxHookScope {
public:
    explicit BoxHookScope(toolkit::BoxHook look);
    ~BoxHookScope();
    BoxHookScope(const BoxHookScope&) = delete;
    BoxHookScope& operator=(const BoxHookScope&) = delete;

private:
    toolkit::BoxHook look_;
    BoxHookScope* outer_;
};

// A box as the child would have seen it.
struct SeenBox {
    toolkit::TMessageDialog::Kind kind;
    QString caption;
    // As the program gave it, and as the box draws it ("&" marks the next
    // character in a message box).
    QString text;
    QString shown;
};

// The boxes opened while it lives, in order, none of them shown.
class SeenBoxes {
public:
    SeenBoxes();

    std::size_t size() const { return seen_.size(); }
    const SeenBox& operator[](std::size_t index) const { return seen_.at(index); }

private:
    std::vector<SeenBox> seen_;
    BoxHookScope hook_;
};

} // namespace testsupport
