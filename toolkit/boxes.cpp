// SPDX-License-Identifier: GPL-3.0-or-later
#include "boxes.h"

#include "control.h"
#include "text.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace toolkit {

namespace {

// Qt lays a word out again for every line it breaks inside it, which takes
// time as the square of the word's length: a pasted text of a million digits
// would take minutes. Inside a word longer than this every two characters
// get a zero-width space between them, which draws nothing and lets the
// word break anywhere in time that grows with its length. Such a word loses
// its kerning, and a line may take a character more of it than Qt would
// fit, as Qt fits the last one by its ink.
constexpr qsizetype longWord = 1024;

// A space a line can break after; a no-break space is part of a word.
bool isSpace(QChar c)
{
    return c.isSpace() && c.decompositionTag() != QChar::NoBreak;
}

// The text as laid out.
struct Breakable {
    QString text;
    // Where the zero-width spaces are, in `text`.
    QList<int> spaces;
    // The words that have them, [start, end) in `text`.
    QList<std::pair<int, int>> longWords;
};

Breakable breakable(const QString& shown, QList<QTextLayout::FormatRange>& marks)
{
    // Qt's layout breaks a line where the line breaking rules allow, and
    // after any space.
    QList<qsizetype> allowed;
    QTextBoundaryFinder rules(QTextBoundaryFinder::Line, shown);
    for (qsizetype at = rules.toNextBoundary(); at != -1; at = rules.toNextBoundary())
        allowed.append(at);
    QList<qsizetype> breaks;
    QList<std::pair<qsizetype, qsizetype>> words;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, shown);
    auto rule = allowed.cbegin();
    qsizetype start = 0;
    for (qsizetype end = 1; end <= shown.size(); ++end) {
        while (rule != allowed.cend() && *rule < end)
            ++rule;
        const bool opportunity = end == shown.size() || (rule != allowed.cend() && *rule == end)
            || (isSpace(shown[end - 1]) && !isSpace(shown[end]));
        if (!opportunity)
            continue;
        // The spaces after a word are not part of it.
        qsizetype last = end;
        while (last > start && isSpace(shown[last - 1]))
            --last;
        if (last - start > longWord) {
            words.append({ start, last });
            characters.setPosition(start);
            for (qsizetype at = characters.toNextBoundary(); at != -1 && at < last;
                 at = characters.toNextBoundary())
                breaks.append(at);
        }
        start = end;
    }

    Breakable laidOut;
    if (breaks.isEmpty()) {
        laidOut.text = shown;
        return laidOut;
    }
    laidOut.text.reserve(shown.size() + breaks.size());
    laidOut.spaces.reserve(breaks.size());
    // Each position moves on by the spaces put before it.
    const auto moved = [&breaks](qsizetype at) {
        return static_cast<int>(
            at + (std::upper_bound(breaks.cbegin(), breaks.cend(), at) - breaks.cbegin()));
    };
    qsizetype copied = 0;
    for (const qsizetype at : breaks) {
        laidOut.text += QStringView(shown).mid(copied, at - copied);
        laidOut.spaces.append(static_cast<int>(laidOut.text.size()));
        laidOut.text += QChar(0x200B);
        copied = at;
    }
    laidOut.text += QStringView(shown).mid(copied);
    for (QTextLayout::FormatRange& mark : marks)
        mark.start = moved(mark.start);
    for (const auto& [first, last] : words)
        laidOut.longWords.append({ moved(first), moved(last) });
    return laidOut;
}

} // namespace

// The box's text, wrapped at word boundaries and inside a word too long for
// a line, as a text box wraps. A message box's text is drawn like a label's:
// an "&" is taken out and underlines the character after it, "&&" leaves
// one "&". A QLabel only for its place in the accessibility tree, where its
// name is the only copy of the text: a reader speaks the labels of an alert
// as it opens, and would say a second copy too. It holds no text of its
// own, which would have it lay out the whole text again.
class BoxText : public QLabel {
public:
    BoxText(const QString& text, bool accelerators, QWidget* parent)
        : QLabel(parent)
    {
        setObjectName(QStringLiteral("Text"));
        setAccessibleName(accelerators ? withoutAccelerator(text) : text);

        shown_.reserve(text.size());
        QList<QTextLayout::FormatRange> underlined;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (accelerators && text[i] == u'&') {
                if (++i == text.size())
                    break;
                if (text[i] != u'&') {
                    QTextLayout::FormatRange mark;
                    mark.start = static_cast<int>(shown_.size());
                    mark.length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
                    mark.format.setFontUnderline(true);
                    underlined.append(mark);
                }
            }
            shown_ += text[i];
        }
        laidOut_ = breakable(shown_, underlined);
        // Qt's layout breaks lines at this character, not at a "\n".
        laidOut_.text.replace(u'\n', QChar(QChar::LineSeparator));
        layout_.setText(laidOut_.text);
        layout_.setFormats(underlined);
    }

    // Lays the text out in lines at most `width` wide; the size it takes.
    // Stops once past `enough` height, which is then all that is known of
    // its height.
    QSize wrap(int width, int enough = QWIDGETSIZE_MAX)
    {
        const QFontMetrics metrics(font());
        QTextOption option(Qt::AlignLeft);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        // Tabs as a label expands them.
        option.setTabStopDistance(8 * metrics.horizontalAdvance(u'x'));
        layout_.setTextOption(option);
        layout_.setFont(font());
        const qreal leading = std::max(0, metrics.leading());
        qreal bottom = 0;
        qreal widest = 0;
        auto word = laidOut_.longWords.cbegin();
        layout_.beginLayout();
        for (QTextLine line = layout_.createLine(); line.isValid(); line = layout_.createLine()) {
            line.setLineWidth(width);
            fitLongWord(line, width, word);
            const qreal top = std::ceil(line.lineNumber() == 0 ? 0 : bottom + leading);
            line.setPosition(QPointF(0, top));
            bottom = top + line.height();
            widest = std::max(widest, line.naturalTextWidth());
            if (bottom > enough)
                break;
        }
        layout_.endLayout();
        // Qt refuses to make a widget taller than this; a text that long is
        // cut there.
        const int height = static_cast<int>(std::min<qreal>(std::ceil(bottom), QWIDGETSIZE_MAX));
        return QSize(static_cast<int>(std::ceil(widest)), height)
            .expandedTo(QSize(1, metrics.height()));
    }

    // The text as wrapped, a line each.
    QStringList lines() const
    {
        const auto& spaces = laidOut_.spaces;
        const auto shownAt = [&spaces](int at) {
            return at - (std::lower_bound(spaces.cbegin(), spaces.cend(), at) - spaces.cbegin());
        };
        QStringList lines;
        for (int i = 0; i < layout_.lineCount(); ++i) {
            const QTextLine line = layout_.lineAt(i);
            const qsizetype start = shownAt(line.textStart());
            lines.append(shown_.mid(start, shownAt(line.textStart() + line.textLength()) - start));
        }
        return lines;
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        layout_.draw(&painter, QPointF(0, 0), {}, event->rect());
    }

private:
    // Breaks `line` inside a long word where Qt would break it had the
    // word no zero-width spaces; `word` is the first long word not before it.
    void fitLongWord(QTextLine& line, int width, QList<std::pair<int, int>>::const_iterator& word)
    {
        const int start = line.textStart();
        const int end = start + line.textLength();
        while (word != laidOut_.longWords.cend() && word->second <= end)
            ++word;
        // A long word that does not fit after the words before it on a line
        // starts the next one.
        if (word != laidOut_.longWords.cend() && start < word->first && word->first < end
            && !std::all_of(
                laidOut_.text.cbegin() + start, laidOut_.text.cbegin() + word->first, isSpace)) {
            line.setNumColumns(word->first - start, width);
            return;
        }
        // Qt fits the last character of a line by its ink, which may reach
        // past its advance; the zero-width space after it hides that.
        const QList<int>& spaces = laidOut_.spaces;
        auto space
            = std::lower_bound(spaces.cbegin(), spaces.cend(), start + line.textLength() - 1);
        const QFontMetricsF metrics(font());
        while (space != spaces.cend() && *space == start + line.textLength() - 1
            && space != spaces.cbegin() && *(space - 1) >= start) {
            const qreal overhang
                = -std::min<qreal>(0, metrics.rightBearing(laidOut_.text[*space - 1]));
            if (line.naturalTextWidth() + overhang <= width)
                break;
            --space;
            line.setNumColumns(*space + 1 - start, width);
        }
    }

    QString shown_;
    Breakable laidOut_;
    QTextLayout layout_;
};

namespace {

// Between the icon and the text, and between the text and "OK".
constexpr int gap = 16;

BoxHook& boxHook()
{
    static BoxHook hook;
    return hook;
}

// The screen the user is looking at: that of the active window.
QScreen* screenInUse()
{
    if (const QWidget* active = QApplication::activeWindow())
        if (QScreen* screen = active->screen())
            return screen;
    return QGuiApplication::primaryScreen();
}

// How wide a title bar must be to show `caption` whole: the caption in the
// desktop's title font, beside the icon and buttons of a title bar as the
// style lays one out for a window that has them all, since a window
// manager may decorate a box as it does any window.
int styledTitleBarWidth(const QWidget* box, const QString& caption)
{
    QStyleOptionTitleBar bar;
    bar.initFrom(box);
    bar.text = caption;
    bar.titleBarFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    const QStyle* style = box->style();
    // Any width will do: the label takes what the icon and buttons leave.
    bar.rect = QRect(0, 0, 1 << 15, style->pixelMetric(QStyle::PM_TitleBarHeight, &bar, box));
    const QRect label
        = style->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarLabel, box);
    const QFontMetrics title(QFontDatabase::systemFont(QFontDatabase::TitleFont));
    return bar.rect.width() - label.width() + title.horizontalAdvance(caption);
}

// Where a Wayland compositor leaves the decorations to its clients, Qt
// draws the title bar in the frame it puts around the window, with no
// style: its default decoration centres the caption, in the application's
// font at 14 pixels, on the whole bar, and shows what fits between the
// window's icon on the left and three buttons on the right. Qt has no call
// that gives these measures: they are those of Qt 6's decoration plugin,
// "bradient".
int waylandTitleBarWidth(const QWidget* box, const QString& caption, QMargins frame)
{
    constexpr int spacing = 5;
    constexpr int icon = 22;
    constexpr int buttons = 3 * 18 + 2 * spacing + 8;
    QFont font = QGuiApplication::font();
    font.setPixelSize(14);
    const int left = frame.left() + spacing + (box->windowIcon().isNull() ? 0 : icon + spacing);
    const int right = buttons + spacing;
    return QFontMetrics(font).horizontalAdvance(caption) + 2 * std::max(left, right);
}

// The title bar that decorates a box, whoever draws it: a frame on Wayland
// is Qt's own.
int titleBarWidth(const QWidget* box, const QString& caption, QMargins frame)
{
    if (QGuiApplication::platformName().startsWith(u"wayland") && !frame.isNull())
        return waylandTitleBarWidth(box, caption, frame);
    return styledTitleBarWidth(box, caption);
}

// A box not yet shown has no frame; the window manager is likely to frame
// it as it framed the active window.
QMargins expectedFrame()
{
    const QWidget* active = QApplication::activeWindow();
    return active && active->windowHandle() ? active->windowHandle()->frameMargins() : QMargins();
}

} // namespace

TMessageDialog::TMessageDialog(
    Kind kind, const QString& caption, const QString& text, QWidget* owner)
    : kind_(kind)
    , text_(text)
    , owner_(owner)
    , screen_(screenInUse())
{
    setObjectName(kind == Kind::Error ? QStringLiteral("ErrorBox") : QStringLiteral("MessageBox"));
    // The font Qt has for the class, which Qt itself gives only when the box
    // is polished, after fit() has measured the text in another.
    setFont(QApplication::font(staticMetaObject.className()));
    setWindowTitle(caption);
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* body = new QHBoxLayout;
    body->setSpacing(gap);
    if (kind == Kind::Error) {
        icon_ = new QLabel(this);
        icon_->setObjectName(QStringLiteral("Icon"));
        const QIcon stop = style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this);
        icon_->setPixmap(stop.pixmap(32, 32));
        icon_->setAccessibleName(tr("Errore"));
        body->addWidget(icon_, 0, Qt::AlignTop);
    }
    shown_ = new BoxText(withControlPictures(text), kind == Kind::Message, this);
    scroller_ = new QScrollArea(this);
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller_->setBackgroundRole(QPalette::Window);
    scroller_->setWidget(shown_);
    body->addWidget(scroller_, 0, Qt::AlignTop);

    // Qt's own button, so that its text comes in Qt's translation; out of
    // its button box, which a screen reader would meet as a nameless panel.
    QDialogButtonBox buttons(QDialogButtonBox::Ok);
    ok_ = buttons.button(QDialogButtonBox::Ok);
    buttons.removeButton(ok_);
    ok_->setParent(this);
    ok_->setObjectName(QStringLiteral("OK"));
    // Words only, like every other button of the program.
    ok_->setIcon(QIcon());
    ok_->setDefault(true);
    ok_->setAutoDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 12);
    layout->setSpacing(gap);
    layout->addLayout(body);
    layout->addWidget(ok_, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    ok_->setFocus();

    fit(expectedFrame());
}

QString TMessageDialog::shownText() const
{
    const QString shown = withControlPictures(text_);
    return kind_ == Kind::Message ? withoutAccelerator(shown) : shown;
}

QStringList TMessageDialog::shownLines() const
{
    return shown_->lines();
}

bool TMessageDialog::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize: {
        // Fitted again only when the window manager's frame turns out other
        // than expected, so a box the user moves stays where it was put.
        const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
        if (isVisible() && !frame.isNull() && frame != fittedFrame_)
            fit(frame);
        break;
    }
    case QEvent::WindowStateChange:
        // While the box is up nothing else takes input: minimised, it would
        // lock the program out of the child's reach.
        if (isMinimized())
            QMetaObject::invokeMethod(this, &TMessageDialog::bringToFront, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    return handled;
}

void TMessageDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // On X11 Qt makes a box transient for the whole program, above all of
    // its windows. Elsewhere a box belongs to no window unless given one
    // before it is mapped, and only then does a Wayland compositor keep it
    // with that window, and modal: it is given the form it speaks for.
    if (event->spontaneous() || !windowHandle() || QGuiApplication::platformName() == u"xcb")
        return;
    QWidget* owner = owner_ ? owner_.data() : QApplication::activeWindow();
    if (owner && owner != this)
        windowHandle()->setTransientParent(owner->windowHandle());
}

void TMessageDialog::bringToFront()
{
    if (!isVisible())
        return;
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void TMessageDialog::fit(QMargins frame)
{
    fittedFrame_ = frame;
    const QRect area = screen_ ? screen_->availableGeometry() : QRect(0, 0, 640, 480);
    const int halfScreen = (screen_ ? screen_->geometry().width() : area.width()) / 2;
    // What the frame and margins leave of a box `outer` wide and high.
    const auto inside = [this, frame](QSize outer) {
        return outer.shrunkBy(frame).shrunkBy(layout()->contentsMargins());
    };
    const QSize room = inside(area.size());
    const int beside = icon_ ? icon_->sizeHint().width() + gap : 0;
    // Under the text: the gap, then "OK".
    const int below = gap + ok_->sizeHint().height();
    // A line holds at least a few characters, however small the screen.
    const int narrowest = 4 * fontMetrics().maxWidth();
    const int widest = std::max(narrowest, std::min(halfScreen, room.width() - beside));
    const int tallest = std::max(fontMetrics().height(), room.height() - below);
    // The text and its icon make the box at least as wide as its title
    // bar needs.
    const int captioned = std::min(room.width(),
                              inside(QSize(titleBarWidth(this, windowTitle(), frame), 0)).width())
        - beside;

    QSize text = shown_->wrap(widest, tallest);
    if (text.height() <= tallest) {
        scroller_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroller_->setFocusPolicy(Qt::NoFocus);
        shown_->setFixedSize(text);
        scroller_->setFixedSize(std::max(text.width(), captioned), text.height());
    } else {
        // Too tall for the screen: the text scrolls, and can be scrolled
        // from the keyboard too.
        const int bar = scroller_->verticalScrollBar()->sizeHint().width();
        text = shown_->wrap(std::max(narrowest, widest - bar));
        scroller_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        scroller_->setFocusPolicy(Qt::TabFocus);
        shown_->setFixedSize(text);
        scroller_->setFixedSize(std::max(text.width() + bar, captioned), tallest);
    }
    adjustSize();

    // Centred on the free area; one larger than it keeps its title bar and
    // left edge in reach.
    QRect outer(QPoint(0, 0), size().grownBy(frame));
    outer.moveCenter(area.center());
    outer.moveLeft(std::max(area.left(), std::min(outer.left(), area.right() + 1 - outer.width())));
    outer.moveTop(std::max(area.top(), std::min(outer.top(), area.bottom() + 1 - outer.height())));
    move(outer.topLeft());
}

void setBoxHook(BoxHook hook)
{
    boxHook() = std::move(hook);
}

void runBox(TMessageDialog& box)
{
    if (boxHook()) {
        boxHook()(box);
        return;
    }
    // The box closes back onto its owner, the form that was active, without
    // that counting as a new activation: the program's record never left it.
    const QPointer<QWidget> owner = box.owner();
    box.exec();
    if (owner && owner->isVisible())
        owner->activateWindow();
}

std::span<const DrawnText> boxTexts()
{
    static constexpr DrawnText texts[] = {
        { clWindowText, TColor::system(QPalette::Window) },
        { TColor::system(QPalette::ButtonText), clBtnFace },
    };
    return texts;
}

QString errorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

} // namespace toolkit
