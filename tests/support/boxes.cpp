// SPDX-License-Identifier: GPL-3.0-or-later
#include "boxes.h"

#include <utility>

namespace testsupport {

namespace {

// The innermost scope alive; the toolkit holds its hook.
BoxHookScope* innermost = nullptr;

} // namespace

BoxHookScope::BoxHookScope(toolkit::BoxHook look)
    : look_(std::move(look))
    , outer_(innermost)
{
    innermost = this;
    toolkit::setBoxHook(look_);
}

BoxHookScope::~BoxHookScope()
{
    innermost = outer_;
    toolkit::setBoxHook(outer_ ? outer_->look_ : toolkit::BoxHook {});
}

SeenBoxes::SeenBoxes()
    : hook_([this](toolkit::TMessageDialog& box) {
        seen_.push_back({ box.kind(), box.windowTitle(), box.text(), box.shownText() });
    })
{
}

} // namespace testsupport
