// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessible.h"

#include "boxes.h"
#include "edit.h"
#include "form.h"
#include "graphics.h"
#include "memo.h"
#include "text.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontInfo>
#include <QTextBlock>
#include <QTextLayout>
#include <QWidget>

#include <algorithm>
#include <map>
#include <memory>

namespace toolkit {

namespace {

// Tells screen readers and other assistive tools what the program's windows hold. A factory,
// installed once, gives Qt an interface for forms, bevels, client areas, message boxes, line boxes
// and memos. readingOrder() derives the order of a form's controls from where they stand, and the
// client area's interface lists its children by it, worked out afresh at each call. The two text
// boxes share a base that handles offsets, attributes and edits, while each derived class supplies
// caret, selection, geometry and the writing itself. Text from outside goes through replaceText(),
// which asks the box's limit before anything is written.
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
    // Both ways are asked. A picture from 0 to 99 has its middle at 49: a text from 40 to 59
    // shares its line, but one from 10 to 29 does not, though its own middle, 19, lies within the
    // picture.
    return within(rb, ra.center().y()) && within(ra, rb.center().y());
}

// Returns the controls as a page is read: line after line downwards, and from left to right within
// each line.
std::vector<QWidget*> inLines(std::vector<QWidget*> controls)
{
    // By top edge, then by left edge, so that the front of the list is the top-most control still
    // to be placed.
    std::stable_sort(controls.begin(), controls.end(), [](const QWidget* a, const QWidget* b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    std::vector<QWidget*> ordered;
    while (!controls.empty()) {
        // The line is the top-most control's, and what stands on it.
        const QWidget* first = controls.front();
        // A stable partition leaves the controls of later lines in their order from the top, so
        // the next round finds its top-most control in front without another sort. `first` points
        // to the widget and not into the list, so moving the entries does not disturb it.
        const auto rest = std::stable_partition(controls.begin(),
            controls.end(),
            [first](const QWidget* c) { return onOneLine(first, c); });
        std::vector<QWidget*> line(controls.begin(), rest);
        // The line still comes sorted by top edge, and a difference of one pixel there would
        // otherwise decide who is read first.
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

    // Count, child and index are all taken from a fresh readingOrder(), so they agree with each
    // other and with the layout of the moment, at the price of a sort for each call.
    int childCount() const override { return static_cast<int>(readingOrder(widget()).size()); }

    QAccessibleInterface* child(int index) const override
    {
        const auto order = readingOrder(widget());
        // An index outside the list gets null, the answer Qt expects for a child that does not
        // exist.
        if (index < 0 || index >= static_cast<int>(order.size()))
            return nullptr;
        return QAccessible::queryAccessibleInterface(order[static_cast<std::size_t>(index)]);
    }

    // The reverse of child(): a place in the same reading order, or -1 for null and for an object
    // that is not one of the controls.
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
        // The point comes in screen coordinates, while the controls' geometry is relative to the
        // client area.
        const QPoint at = widget()->mapFromGlobal(QPoint(x, y));
        const QObjectList& children = widget()->children();
        // Backwards, because later children are painted over earlier ones: where two overlap, the
        // first hit is the one on top. Hidden controls are passed over here, although
        // readingOrder() does list them.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            auto* control = qobject_cast<QWidget*>(*it);
            if (control && !control->isWindow() && control->isVisible()
                && control->geometry().contains(at))
                return QAccessible::queryAccessibleInterface(control);
        }
        return nullptr;
    }
};

// A text box as a reader gets it: Qt's own interfaces hand its text over
// raw, and AT-SPI cuts it at a NUL; and the line box's says each character
// lies in an empty run of attributes, which leaves it unread.
class TextBoxInterface : public QAccessibleWidget,
                         public QAccessibleTextInterface,
                         public QAccessibleEditableTextInterface {
public:
    using QAccessibleWidget::QAccessibleWidget;

    // Qt asks for the text interfaces by number and gets an untyped pointer back. Each cast to the
    // exact base matters: with several bases they lie at different addresses within the object,
    // and a plain `this` would point to the wrong one.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectableText = true;
        if (readOnly())
            state.readOnly = true;
        else
            state.editable = true;
        return state;
    }

    QString text(QAccessible::Text type) const override
    {
        // The value is the text with its control characters made visible; names, descriptions and
        // the rest are left to Qt.
        if (type == QAccessible::Value)
            return withControlPictures(typed());
        return QAccessibleWidget::text(type);
    }

    void setText(QAccessible::Text type, const QString& text) override
    {
        // Setting the value replaces the whole text by the same way as other edits, so the box's
        // limit holds here too.
        if (type == QAccessible::Value)
            replaceText(0, characterCount(), text);
        else
            QAccessibleWidget::setText(type, text);
    }

    QString text(int startOffset, int endOffset) const override
    {
        const QString all = typed();
        // Offsets out of range are pulled in rather than refused. In a text of 5, 3 to 9 gives the
        // last two characters, and 4 to 2 gives nothing, because the end is held at or after the
        // start.
        const qsizetype start = std::clamp<qsizetype>(startOffset, 0, all.size());
        const qsizetype end = std::clamp<qsizetype>(endOffset, start, all.size());
        // Cut first and changed afterwards, so that the offsets count the characters of typed().
        return withControlPictures(all.mid(start, end - start));
    }

    // In UTF-16 units, as QString counts: a character outside the basic plane takes two offsets.
    int characterCount() const override { return static_cast<int>(typed().size()); }

    // The whole text looks alike: one run, with the font and colours the
    // box draws it in.
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        const int count = characterCount();
        offset = atCaret(offset);
        // The offset just after the last character is allowed, since the caret can stand there.
        // Others outside the text get -1 for both ends and no attributes.
        if (offset < 0 || offset > count) {
            *startOffset = *endOffset = -1;
            return {};
        }
        *startOffset = 0;
        *endOffset = count;
        // QFontInfo tells the font really in use, which can differ from the one the widget asked
        // for.
        const QFontInfo font(widget()->font());
        const QPalette& palette = widget()->palette();
        const auto rgb = [](const QColor& c) {
            return QStringLiteral("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
        };
        QString attributes = QStringLiteral("font-family:\"%1\";font-size:%2pt;")
                                 .arg(font.family())
                                 .arg(font.pointSizeF())
            + QStringLiteral("color:%1;background-color:%2;")
                  .arg(rgb(palette.color(QPalette::Text)), rgb(palette.color(QPalette::Base)));
        // Weight and slant are named when they differ from plain text.
        if (font.weight() != QFont::Normal)
            attributes += QStringLiteral("font-weight:%1;").arg(font.weight());
        if (font.italic())
            attributes += QStringLiteral("font-style:italic;");
        return attributes;
    }

    QString textBeforeOffset(int offset,
        QAccessible::TextBoundaryType boundary,
        int* startOffset,
        int* endOffset) const override
    {
        offset = atCaret(offset);
        // Characters, words and the like are left to Qt's own version, which gets the offset with
        // the caret's -2 already replaced.
        if (boundary != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textBeforeOffset(
                offset, boundary, startOffset, endOffset);
        // The character before this line's start belongs to the line before. In "ab", line feed,
        // "cd", offset 4 is on the line [3, 5), so offset 2 is looked up and gives [0, 3). On the
        // first line the result is an empty range at its start.
        const int start = lineAt(offset).first;
        return textOf(
            start > 0 ? lineAt(start - 1) : std::pair(start, start), startOffset, endOffset);
    }

    QString textAfterOffset(int offset,
        QAccessible::TextBoundaryType boundary,
        int* startOffset,
        int* endOffset) const override
    {
        offset = atCaret(offset);
        if (boundary != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAfterOffset(
                offset, boundary, startOffset, endOffset);
        // The end of a line is exclusive, so it is also the first offset of the next line. When
        // the text ends there, the result is an empty range at the end.
        const int end = lineAt(offset).second;
        return textOf(
            end < characterCount() ? lineAt(end) : std::pair(end, end), startOffset, endOffset);
    }

    QString textAtOffset(int offset,
        QAccessible::TextBoundaryType boundary,
        int* startOffset,
        int* endOffset) const override
    {
        offset = atCaret(offset);
        if (boundary != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAtOffset(offset, boundary, startOffset, endOffset);
        return textOf(lineAt(offset), startOffset, endOffset);
    }

    void addSelection(int startOffset, int endOffset) override
    {
        // A box has one selection at most, so adding one replaces what was selected.
        setSelection(0, startOffset, endOffset);
    }

    void deleteText(int startOffset, int endOffset) override
    {
        replaceText(startOffset, endOffset, {});
    }

    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }

    // A screen reader's or a dictation tool's text, weighed as a paste is,
    // and one step of undo.
    void replaceText(int startOffset, int endOffset, const QString& text) final
    {
        // Clamped like the range in text(): an offset beyond the text means its end, and a
        // reversed range becomes an insertion at its start.
        const int start = std::clamp(startOffset, 0, characterCount());
        const int end = std::clamp(endOffset, start, characterCount());
        // The limit is told how many characters go as well as what comes, so a replacement can fit
        // where an insertion would not. If it refuses, the text stays whole: nothing is cut to
        // fit.
        if (limit().takes(end - start, text))
            write(start, end, text);
    }

protected:
    // The box itself, seen as the keeper of its own limit.
    virtual TextLimit& limit() const = 0;
    // Puts `text` in place of [start, end).
    virtual void write(int start, int end, const QString& text) = 0;
    // The text as typed, control characters and all.
    virtual QString typed() const = 0;
    // Decides whether state() reports the box as read-only or as editable.
    virtual bool readOnly() const = 0;
    // The line that `offset` is on, [start, end), with its line break.
    virtual std::pair<int, int> lineAt(int offset) const
    {
        (void)offset;
        // A line box is one line from end to end; the memo overrides this with its wrapped lines.
        return { 0, characterCount() };
    }

private:
    // An offset of -2 stands for the caret's.
    int atCaret(int offset) const { return offset == -2 ? cursorPosition() : offset; }

    // Reports the range through the two pointers, which must not be null, and returns the text in
    // it.
    QString textOf(std::pair<int, int> range, int* startOffset, int* endOffset) const
    {
        *startOffset = range.first;
        *endOffset = range.second;
        return text(range.first, range.second);
    }
};

class EditInterface : public TextBoxInterface {
public:
    explicit EditInterface(TEdit* edit)
        : TextBoxInterface(edit, QAccessible::EditableText)
    {
    }

    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // Any index but 0, or no selection, leaves the empty range 0 to 0 set above.
        if (selectionIndex == 0 && edit()->hasSelectedText()) {
            *startOffset = edit()->selectionStart();
            *endOffset = *startOffset + edit()->selectionLength();
        }
    }

    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        // Qt takes a start and a length here, not two ends. A reversed range gives a negative
        // length, which selects backwards from the start.
        if (selectionIndex == 0)
            edit()->setSelection(startOffset, endOffset - startOffset);
    }

    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            edit()->deselect();
    }

    int offsetAtPoint(const QPoint& point) const override
    {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }

    // Measured along the text as the box lays it out, from where it
    // draws the caret.
    QRect characterRect(int offset) const override
    {
        const QString shown = edit()->displayText();
        if (offset < 0 || offset >= shown.size())
            return {};
        // Laid out again when the text or the font has changed, so a reader that asks for one
        // character after another does not pay for a layout each time.
        if (!layout_ || layout_->text() != shown || layout_->font() != edit()->font()) {
            layout_ = std::make_unique<QTextLayout>(shown, edit()->font());
            layout_->beginLayout();
            layout_->createLine();
            layout_->endLayout();
        }
        const QTextLine line = layout_->lineAt(0);
        const QRect caret = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // Where the layout's zero lies in the box, however far the text is scrolled. With the
        // caret drawn at 50 and standing at 30 in the layout, it is 20, and a character from 12 to
        // 20 in the layout covers 32 to 40 in the box.
        const qreal origin = caret.center().x() - line.cursorToX(edit()->cursorPosition());
        const qreal left = origin + line.cursorToX(offset);
        const qreal right = origin + line.cursorToX(offset + 1);
        // In right-to-left text the edge after a character lies to the left of the one before it,
        // hence the smaller edge and the absolute width.
        const QRect rect(QPoint(static_cast<int>(std::min(left, right)), caret.top()),
            QSize(static_cast<int>(std::abs(right - left)), caret.height()));
        return QRect(edit()->mapToGlobal(rect.topLeft()), rect.size());
    }

    void scrollToSubstring(int startIndex, int endIndex) override
    {
        // A line box scrolls to its caret.
        edit()->setCursorPosition(endIndex);
        // The start goes last, so that it is the end in view when the box is too narrow for both.
        // The caret stays there.
        edit()->setCursorPosition(startIndex);
    }

protected:
    TextLimit& limit() const override { return *edit(); }

    void write(int start, int end, const QString& text) override
    {
        // The new text takes the place of the selection; an empty selection makes it a plain
        // insertion at `start`.
        edit()->setSelection(start, end - start);
        edit()->insertStep(text);
    }

    QString typed() const override { return edit()->text(); }
    bool readOnly() const override { return edit()->isReadOnly(); }

private:
    TEdit* edit() const { return static_cast<TEdit*>(widget()); }

    // The layout characterRect() measured last, null until it is first asked. Mutable because that
    // method is const.
    mutable std::unique_ptr<QTextLayout> layout_;
};

class MemoInterface : public TextBoxInterface {
public:
    explicit MemoInterface(TMemo* memo)
        : TextBoxInterface(memo, QAccessible::EditableText)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = TextBoxInterface::state();
        state.multiLine = true;
        return state;
    }

    int cursorPosition() const override { return memo()->textCursor().position(); }

    void setCursorPosition(int position) override
    {
        // textCursor() hands out a copy, so a move takes effect when the copy is set back on the
        // memo. The same holds for the selection methods below.
        QTextCursor cursor = memo()->textCursor();
        // Clamped, because QTextCursor ignores a position outside the document instead of going to
        // the nearest one.
        cursor.setPosition(std::clamp(position, 0, characterCount()));
        memo()->setTextCursor(cursor);
    }

    int selectionCount() const override { return memo()->textCursor().hasSelection() ? 1 : 0; }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        const QTextCursor cursor = memo()->textCursor();
        if (selectionIndex == 0 && cursor.hasSelection()) {
            *startOffset = cursor.selectionStart();
            *endOffset = cursor.selectionEnd();
        }
    }

    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex != 0)
            return;
        QTextCursor cursor = memo()->textCursor();
        cursor.setPosition(std::clamp(startOffset, 0, characterCount()));
        // The first position set the anchor; this one moves the caret and keeps the anchor, so a
        // reversed range leaves the caret at its left end.
        cursor.setPosition(std::clamp(endOffset, 0, characterCount()), QTextCursor::KeepAnchor);
        memo()->setTextCursor(cursor);
    }

    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex != 0)
            return;
        QTextCursor cursor = memo()->textCursor();
        cursor.clearSelection();
        memo()->setTextCursor(cursor);
    }

    int offsetAtPoint(const QPoint& point) const override
    {
        QWidget* viewport = memo()->viewport();
        // Qt looks the position up in the viewport's coordinates, which do not count the memo's
        // frame.
        return memo()->cursorForPosition(viewport->mapFromGlobal(point)).position();
    }

    QRect characterRect(int offset) const override
    {
        if (offset < 0 || offset >= characterCount())
            return {};
        QTextCursor cursor(memo()->document());
        cursor.setPosition(offset);
        // A character's room is what lies between the caret before it and the caret after it. With
        // these at 10 and 18 on one line, it starts at 10 and is 8 wide.
        const QRect at = memo()->cursorRect(cursor);
        cursor.setPosition(offset + 1);
        const QRect after = memo()->cursorRect(cursor);
        // The last character of a line ends where the line does.
        const int width = after.top() == at.top()
            ? std::abs(after.left() - at.left())
            : memo()->fontMetrics().horizontalAdvance(memo()->document()->characterAt(offset));
        // The second caret counts for the left edge while it is on the same line; once it has
        // wrapped, its position says nothing about this character.
        const QRect rect(std::min(at.left(), after.top() == at.top() ? after.left() : at.left()),
            at.top(),
            width,
            at.height());
        return QRect(memo()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
    }

    // Nothing to scroll: what falls below the memo is cut off.
    void scrollToSubstring(int, int) override { }

protected:
    TextLimit& limit() const override { return *memo(); }

    void write(int start, int end, const QString& text) override
    {
        // A cursor of its own on the document, so the edit does not go through the user's caret
        // and selection.
        QTextCursor cursor(memo()->document());
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        // Apart from the keys typed before it in the undo history.
        cursor.beginEditBlock();
        cursor.insertText(text);
        cursor.endEditBlock();
    }

    // Plain text has one character for each position in the document, with a line feed between
    // blocks, so offsets here and cursor positions are the same numbers.
    QString typed() const override { return memo()->toPlainText(); }
    bool readOnly() const override { return memo()->isReadOnly(); }

    // The line as wrapped on screen.
    std::pair<int, int> lineAt(int offset) const override
    {
        const int count = characterCount();
        offset = std::clamp(offset, 0, count);
        const QTextBlock block = memo()->document()->findBlock(offset);
        if (!block.isValid())
            return { 0, count };
        // Block and line positions are two different counts: the block starts at a place in the
        // document, its lines at places within the block.
        const int blockStart = block.position();
        // With the line feed that ends it, unless it is the last.
        const int blockEnd = std::min(blockStart + block.length(), count);
        const QTextLayout* layout = block.layout();
        const QTextLine line
            = layout ? layout->lineForTextPosition(offset - blockStart) : QTextLine();
        // A block that has no layout yet is given as one line.
        if (!line.isValid())
            return { blockStart, blockEnd };
        const int start = blockStart + line.textStart();
        const bool last = line.lineNumber() == layout->lineCount() - 1;
        // Take "hello world", a line feed and "bye", wrapped after "hello ". Offset 2 gives [0,
        // 6), where the next line begins. Offset 8 is on the block's last line, which runs on to
        // the block's end and takes in the line feed: [6, 12).
        return { start, last ? blockEnd : start + line.textLength() };
    }

private:
    TMemo* memo() const { return static_cast<TMemo*>(widget()); }
};

// Asked once for each class an object derives from, most derived first, so
// an answer here comes before Qt's own for the base class.
QAccessibleInterface* interfaceFor(const QString&, QObject* object)
{
    // The class name Qt passes is ignored: the casts look at the object itself.
    if (auto* form = qobject_cast<TForm*>(object))
        return new QAccessibleWidget(form, QAccessible::Window);
    if (auto* bevel = qobject_cast<TBevel*>(object))
        return new QAccessibleWidget(bevel, QAccessible::Grouping);
    if (auto* area = qobject_cast<TClientArea*>(object))
        return new ClientAreaInterface(area);
    if (auto* box = qobject_cast<TMessageDialog*>(object))
        return new QAccessibleWidget(box, QAccessible::AlertMessage);
    if (auto* edit = qobject_cast<TEdit*>(object))
        return new EditInterface(edit);
    if (auto* memo = qobject_cast<TMemo*>(object))
        return new MemoInterface(memo);
    // Null means no answer from here, and Qt goes on to the base class and its own interfaces.
    return nullptr;
}

} // namespace

void installAccessibleInterfaces()
{
    // A static local is initialised once, so later calls do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(interfaceFor);
        return true;
    }();
    (void)installed;
}

std::vector<QWidget*> readingOrder(const QWidget* clientArea)
{
    std::vector<QWidget*> controls;
    // Direct children that are widgets. Windows of their own are left out, since they are not part
    // of this area; hidden controls stay in.
    for (QObject* child : clientArea->children())
        if (auto* control = qobject_cast<QWidget*>(child); control && !control->isWindow())
            controls.push_back(control);

    std::vector<QWidget*> outside;
    std::map<const QWidget*, std::vector<QWidget*>> framed;
    for (QWidget* control : controls) {
        // A control belongs to the first bevel, in creation order, that holds its middle, so one
        // that juts out over the edge still counts as inside. Bevels are not put into other
        // bevels: they all land in `outside`, and the loop below therefore meets each bevel that
        // has something framed and loses no control.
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
    // Each bevel is followed at once by its contents, put in lines apart from the rest. With A
    // above B in a bevel and C beside it on its line, the order is bevel, A, B, C; sorted all
    // together, C could fall between A and B.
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
