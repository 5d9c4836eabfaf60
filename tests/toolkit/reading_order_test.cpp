// SPDX-License-Identifier: GPL-3.0-or-later
// The order a screen reader meets a client area's controls in, checked by
// what the rule promises of it: every control once, top to bottom, along
// a row left to right, each frame followed at once by what it frames.
#include <support/row_name.h>

#include <toolkit/accessible.h>
#include <toolkit/graphics.h>
#include <toolkit/label.h>
#include <toolkit/layout.h>

#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A control of a fixture: a frame, or a text inside or outside one.
struct Placed {
    const char* name;
    QRect bounds;
    bool frame = false;
};

struct Fixture {
    const char* name;
    std::vector<Placed> controls;
};

QWidget* frameOf(const QWidget* control, const std::vector<QWidget*>& all)
{
    if (qobject_cast<const toolkit::TBevel*>(control))
        return nullptr;
    for (QWidget* other : all)
        if (qobject_cast<toolkit::TBevel*>(other)
            && other->geometry().contains(control->geometry().center()))
            return other;
    return nullptr;
}

// The middle of each lies within the height of the other.
bool onOneLine(const QRect& a, const QRect& b)
{
    const auto within = [](const QRect& r, int y) { return r.top() <= y && y <= r.bottom(); };
    return within(a, b.center().y()) && within(b, a.center().y());
}

// What `read` breaks of the promise, one message a break. Only what holds
// whatever a line takes in: a control wholly above another comes first,
// unless the other stands on the line of one that starts higher still (a
// tall picture beside a row, with a heading between); of two in one row
// (the same top and height) the left one; and a frame's controls come
// right after it.
QStringList breaks(const std::vector<QWidget*>& read)
{
    QStringList found;
    const auto named = [](const QWidget* control) { return toolkit::nameAndRole(control); };
    for (std::size_t i = 0; i < read.size(); ++i) {
        const QWidget* frame = frameOf(read[i], read);
        if (frame) {
            const auto at = std::find(read.begin(), read.end(), frame);
            const bool inOneRun = at < read.begin() + std::ptrdiff_t(i)
                && std::all_of(at + 1, read.begin() + std::ptrdiff_t(i), [&](const QWidget* c) {
                       return frameOf(c, read) == frame;
                   });
            if (!inOneRun)
                found << named(read[i]) + " does not follow its frame " + named(frame) + " at once";
        }
        for (std::size_t j = 0; j < read.size(); ++j) {
            if (i == j || frameOf(read[j], read) != frame)
                continue;
            const QRect a = read[i]->geometry();
            const QRect b = read[j]->geometry();
            const bool above = a.bottom() < b.top()
                && std::none_of(
                    read.begin(), read.begin() + std::ptrdiff_t(j), [&](const QWidget* c) {
                        return c->y() <= a.top() && onOneLine(c->geometry(), b);
                    });
            const bool leftInARow
                = a.top() == b.top() && a.height() == b.height() && a.right() < b.left();
            if ((above || leftInARow) && j < i)
                found << named(read[j]) + " comes before " + named(read[i]);
        }
    }
    return found;
}

class ReadingOrder : public testing::TestWithParam<Fixture> {
protected:
    QWidget area;

    void SetUp() override
    {
        area.resize(544, 375);
        // Made in reverse, so that no order of making passes for the
        // order of reading.
        const auto& controls = GetParam().controls;
        for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
            QWidget* control = it->frame ? static_cast<QWidget*>(new toolkit::TBevel(&area))
                                         : new toolkit::TLabel(&area);
            control->setObjectName(QString::fromUtf8(it->name));
            control->setGeometry(it->bounds);
        }
    }
};

TEST_P(ReadingOrder, KeepsEveryPromiseOfTheRule)
{
    const std::vector<QWidget*> read = toolkit::readingOrder(&area);
    std::vector<QObject*> made(area.children().begin(), area.children().end());
    std::vector<QObject*> met(read.begin(), read.end());
    std::sort(made.begin(), made.end());
    std::sort(met.begin(), met.end());
    EXPECT_EQ(met, made) << "each control met once";
    EXPECT_EQ(breaks(read).join(u'\n').toStdString(), "");
    // The same promises, broken by the order turned around.
    EXPECT_NE(breaks({ read.rbegin(), read.rend() }).join(u'\n').toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Fixtures,
    ReadingOrder,
    testing::Values(
        // Each prompt overlaps the next, the first and the third do not
        // meet, and the lowest starts furthest left.
        Fixture { "three_prompts_stacked",
            { { "Heading", { 176, 8, 150, 24 } },
                { "Prompt1", { 88, 144, 230, 24 } },
                { "Prompt2", { 96, 152, 250, 24 } },
                { "Prompt3", { 80, 160, 314, 24 } },
                { "Box1", { 88, 224, 49, 45 } },
                { "Sign", { 144, 224, 40, 37 } },
                { "Box2", { 192, 224, 49, 45 } } } },
        // Three rows of two frames, each with its button and caption.
        Fixture { "three_rows_of_frames",
            { { "Frame1", { 160, 40, 89, 65 }, true },
                { "Button1", { 192, 48, 33, 25 } },
                { "Caption1", { 176, 80, 62, 19 } },
                { "Frame2", { 256, 40, 89, 65 }, true },
                { "Button2", { 280, 48, 33, 25 } },
                { "Caption2", { 264, 80, 73, 19 } },
                { "Frame3", { 160, 112, 89, 65 }, true },
                { "Button3", { 192, 120, 33, 25 } },
                { "Caption3", { 176, 152, 62, 19 } },
                { "Prompt", { 88, 184, 230, 24 } } } },
        // A tall picture beside a row of short texts, a heading just above
        // the picture's middle.
        Fixture { "a_tall_picture_beside_a_row",
            { { "Picture", { -16, 192, 105, 105 } },
                { "Heading", { 88, 200, 120, 24 } },
                { "Box1", { 88, 232, 49, 45 } },
                { "Sign", { 144, 232, 40, 37 } },
                { "Box2", { 192, 232, 49, 45 } },
                { "Below", { 88, 320, 120, 24 } } } }),
    RowName {});

} // namespace
