// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessible.h"

#include "boxes.h"
#include "form.h"
#include "graphics.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

#include <algorithm>
#include <map>

namespace toolkit {

namespace {

bool isBevel(const QWidget* control)
{
    return qobject_cast<const TBevel*>(control) != nullptr;
}

// Two controls stand on one line when the middle of each lies within the
// height of the other: a tall picture beside a row of short texts is on
// their line, a heading just above the picture's middle is not.
bool onOneLine(const QWidget* a, const QWidget* b)
{
    const QRect ra = a->geometry();
    const QRect rb = b->geometry();
    const auto within = [](const QRect& r, int y) { return r.top() <= y && y <= r.bottom(); };
    return within(rb, ra.center().y()) && within(ra, rb.center().y());
}

std::vector<QWidget*> inLines(std::vector<QWidget*> controls)
{
    std::stable_sort(controls.begin(), controls.end(), [](const QWidget* a, const QWidget* b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    std::vector<QWidget*> ordered;
    while (!controls.empty()) {
        // The line is the top-most control's, and what stands on it.
        const QWidget* first = controls.front();
        const auto rest = std::stable_partition(controls.begin(),
            controls.end(),
            [first](const QWidget* c) { return onOneLine(first, c); });
        std::vector<QWidget*> line(controls.begin(), rest);
        std::stable_sort(line.begin(), line.end(), [](const QWidget* a, const QWidget* b) {
            return a->x() < b->x();
        });
        ordered.insert(ordered.end(), line.begin(), line.end());
        controls.erase(controls.begin(), rest);
    }
    return ordered;
}

// A form's client area, whose children Qt would list in painting order:
// creation order, with the focusable controls raised above the rest.
class ClientAreaInterface : public QAccessibleWidget {
public:
    explicit ClientAreaInterface(QWidget* area)
        : QAccessibleWidget(area, QAccessible::Client)
    {
    }

    int childCount() const override { return static_cast<int>(readingOrder(widget()).size()); }

    QAccessibleInterface* child(int index) const override
    {
        const auto order = readingOrder(widget());
        if (index < 0 || index >= static_cast<int>(order.size()))
            return nullptr;
        return QAccessible::queryAccessibleInterface(order[static_cast<std::size_t>(index)]);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        const auto order = readingOrder(widget());
        const auto found = std::find(order.begin(), order.end(), child->object());
        return found == order.end() ? -1 : static_cast<int>(found - order.begin());
    }

    // What the mouse would meet there: the top-most control painted.
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint at = widget()->mapFromGlobal(QPoint(x, y));
        const QObjectList& children = widget()->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            auto* control = qobject_cast<QWidget*>(*it);
            if (control && !control->isWindow() && control->isVisible()
                && control->geometry().contains(at))
                return QAccessible::queryAccessibleInterface(control);
        }
        return nullptr;
    }
};

// Asked once for each class an object derives from, most derived first, so
// an answer here comes before Qt's own for the base class.
QAccessibleInterface* interfaceFor(const QString&, QObject* object)
{
    if (auto* form = qobject_cast<TForm*>(object))
        return new QAccessibleWidget(form, QAccessible::Window);
    if (auto* bevel = qobject_cast<TBevel*>(object))
        return new QAccessibleWidget(bevel, QAccessible::Grouping);
    if (auto* area = qobject_cast<TClientArea*>(object))
        return new ClientAreaInterface(area);
    if (auto* box = qobject_cast<TMessageDialog*>(object))
        return new QAccessibleWidget(box, QAccessible::AlertMessage);
    return nullptr;
}

} // namespace

void installAccessibleInterfaces()
{
    static const bool installed = [] {
        QAccessible::installFactory(interfaceFor);
        return true;
    }();
    (void)installed;
}

std::vector<QWidget*> readingOrder(const QWidget* clientArea)
{
    std::vector<QWidget*> controls;
    for (QObject* child : clientArea->children())
        if (auto* control = qobject_cast<QWidget*>(child); control && !control->isWindow())
            controls.push_back(control);

    std::vector<QWidget*> outside;
    std::map<const QWidget*, std::vector<QWidget*>> framed;
    for (QWidget* control : controls) {
        const auto frame = std::find_if(controls.begin(), controls.end(), [control](QWidget* c) {
            return c != control && isBevel(c) && !isBevel(control)
                && c->geometry().contains(control->geometry().center());
        });
        if (frame == controls.end())
            outside.push_back(control);
        else
            framed[*frame].push_back(control);
    }

    std::vector<QWidget*> ordered;
    for (QWidget* control : inLines(std::move(outside))) {
        ordered.push_back(control);
        if (const auto inside = framed.find(control); inside != framed.end()) {
            const auto lines = inLines(inside->second);
            ordered.insert(ordered.end(), lines.begin(), lines.end());
        }
    }
    return ordered;
}

} // namespace toolkit
