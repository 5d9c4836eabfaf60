// SPDX-License-Identifier: GPL-3.0-or-later
#include "form.h"

#include "application.h"
#include "graphics.h"
#include "window_system.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <cmath>

namespace toolkit {

namespace {

bool takesFocus(const QWidget* widget, const QWidget* form)
{
    return widget->isVisibleTo(form) && widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus;
}

// The laid-out place where the window fits there; otherwise moved, and only
// then shrunk, into the screen's available area, so no control is out of
// reach: a small screen, or a large scale factor, would leave the right
// and lower parts of a window off the screen.
QRect withinReach(QRect bounds)
{
    const QScreen* screen = QGuiApplication::screenAt(bounds.topLeft());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    if (available.isEmpty() || available.contains(bounds))
        return bounds;
    bounds.moveRight(std::min(bounds.right(), available.right()));
    bounds.moveBottom(std::min(bounds.bottom(), available.bottom()));
    bounds.moveLeft(std::max(bounds.left(), available.left()));
    bounds.moveTop(std::max(bounds.top(), available.top()));
    return bounds.intersected(available);
}

int scaledLength(int length, double factor)
{
    return static_cast<int>(std::lround(length * factor));
}

} // namespace

TForm::TForm()
    : canvas_(new TClientArea)
{
    setWindowFlags(Qt::Window);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(false);
    canvas_->setObjectName(QStringLiteral("ClientArea"));
    setWidget(canvas_);
    viewport()->setBackgroundRole(QPalette::Window);
    viewport()->setAutoFillBackground(true);
    horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
    verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
}

void TForm::applyLayout(const FormLayout& layout)
{
    setObjectName(QString::fromUtf8(layout.name));
    setWindowTitle(QString::fromUtf8(layout.caption));
    if (layout.icon)
        setWindowIcon(QIcon(sharpPicture(QString::fromUtf8(layout.icon), devicePixelRatio())));
    if (layout.accessibleName)
        setAccessibleName(QString::fromUtf8(layout.accessibleName));

    // On a desktop of another density the window font grows with it, and
    // the controls follow by how much taller its text came out than the
    // layout recorded.
    const int dpi = Application ? Application->density() : 96;
    TFont font = layout.font;
    if (dpi != 96) {
        font = font.scaled(dpi / 96.0);
        controlScale_
            = QFontMetrics(font.toQFont()).height() / static_cast<double>(layout.textHeight);
    }
    // A form not yet shown is given its font with its controls': a text box
    // lays out its text in the font it finds when it is made.
    dress(true, [this, qfont = font.toQFont()] { setFont(qfont); });
    // A text box lays its empty text out in the application's font before
    // it takes its own: in the main form's, which is resolved already,
    // rather than in one that nothing on screen shows. Set before any
    // control exists, so nothing lays itself out again for it.
    if (Application && !Application->MainForm())
        Application->setMainFormFont(font.toQFont());
    paintRoles(this,
        { { QPalette::Window, layout.color },
            { QPalette::WindowText, font.color },
            { QPalette::ButtonText, font.color },
            { QPalette::Text, font.color } });

    outer_ = withinReach(layout.bounds);
    move(outer_.topLeft());
    // The client area is fitted to the window manager's frame once there is
    // one (fitFrame()).
    resize(outer_.size());
}

QRect TForm::scaled(const QRect& bounds) const
{
    if (controlScale_ == 1.0)
        return bounds;
    return { scaledLength(bounds.left(), controlScale_),
        scaledLength(bounds.top(), controlScale_),
        scaledLength(bounds.width(), controlScale_),
        scaledLength(bounds.height(), controlScale_) };
}

void TForm::adopt(QWidget* control)
{
    control->installEventFilter(this);
    updateExtent();
}

void TForm::setTabOrder(std::vector<std::pair<int, QWidget*>> order)
{
    std::stable_sort(
        order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    tabOrder_.clear();
    for (const auto& entry : order)
        tabOrder_.push_back(entry.second);
    for (std::size_t i = 1; i < tabOrder_.size(); ++i)
        QWidget::setTabOrder(tabOrder_[i - 1], tabOrder_[i]);
    // The focusable controls stand above all the others.
    for (QWidget* control : tabOrder_)
        control->raise();
}

void TForm::dress(bool visible, std::function<void()> dressing)
{
    // The first form created is the main form; it is being built while the
    // application holds no form yet.
    const bool main = Application && Application->MainForm() == nullptr;
    if (!Application || !Application->defersDressing() || (main && visible))
        dressing();
    else
        undressed_.push_back(std::move(dressing));
}

void TForm::dressAll()
{
    // A dressing may show or resize controls, whose events come back here.
    auto pending = std::move(undressed_);
    undressed_.clear();
    for (const auto& dressing : pending)
        dressing();
}

QWidget* TForm::firstInTabOrder() const
{
    for (QWidget* control : tabOrder_)
        if (takesFocus(control, this))
            return control;
    return nullptr;
}

void TForm::Show()
{
    // Brought to the front means on screen: a minimised form is restored.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    if (Application)
        Application->formActivated(this);
}

void TForm::activated()
{
    if (onActivate_)
        Application->dispatch(onActivate_);
    // The window system may still count this form as active, having never
    // seen another take over: then no activation of its own comes to mend
    // the focus.
    if (QApplication::activeWindow() == this)
        restoreFocus();
}

void TForm::restoreFocus()
{
    QWidget* remembered = focusWidget();
    if (remembered && remembered != this && takesFocus(remembered, this))
        return;
    if (QWidget* first = firstInTabOrder())
        first->setFocus(Qt::ActiveWindowFocusReason);
}

bool TForm::event(QEvent* event)
{
    const bool handled = QScrollArea::event(event);
    switch (event->type()) {
    case QEvent::WindowActivate:
        // Qt gives the focus back to the remembered control after this
        // event; without one it would pick the next in its own chain.
        restoreFocus();
        if (Application)
            Application->formActivated(this);
        break;
    case QEvent::Move:
    case QEvent::Resize:
        fitFrame();
        break;
    default:
        break;
    }
    return handled;
}

bool TForm::eventFilter(QObject* watched, QEvent* event)
{
    auto* control = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::Hide:
        // Hiding the focused control of a form that is not active leaves the
        // form without one. Done before Qt would move the focus on.
        if (control && control->isHidden() && Application && Application->ActiveForm() != this) {
            QWidget* focused = focusWidget();
            if (focused && (focused == control || control->isAncestorOf(focused)))
                focused->clearFocus();
        }
        break;
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::Move:
    case QEvent::Resize:
        updateExtent();
        break;
    default:
        break;
    }
    return QScrollArea::eventFilter(watched, event);
}

bool TForm::viewportEvent(QEvent* event)
{
    const bool handled = QScrollArea::viewportEvent(event);
    // Once the first frame is painted, and sent on its way to the screen.
    if (event->type() == QEvent::Paint && !undressed_.empty())
        QTimer::singleShot(0, this, &TForm::dressAll);
    return handled;
}

void TForm::closeEvent(QCloseEvent* event)
{
    // An accepted close would have Qt destroy the native window, and the
    // form would come back as a new window at its next showing: to the
    // window manager, the taskbar and a screen reader, another window.
    event->ignore();
    // Not quit(): that asks every window to close first, and each refuses.
    if (mainForm_)
        QCoreApplication::exit(0);
    else
        hide();
}

void TForm::changeEvent(QEvent* event)
{
    QScrollArea::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !mainForm_ || !Application)
        return;
    const auto old = static_cast<QWindowStateChangeEvent*>(event)->oldState();
    const bool minimized = windowState() & Qt::WindowMinimized;
    if (minimized != bool(old & Qt::WindowMinimized))
        Application->mainFormMinimized(minimized);
}

void TForm::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    // Sent before the window is mapped, by every path that maps it; the
    // window manager forgets both requests whenever it is unmapped.
    if (!event->spontaneous()) {
        if (!mainForm_)
            keepOffTaskbar(this);
        if (windowTitle().isEmpty())
            keepTitleEmpty(this);
        if (!mainForm_)
            dressAll();
    }
    fitFrame();
}

void TForm::hideEvent(QHideEvent* event)
{
    QScrollArea::hideEvent(event);
    if (!event->spontaneous() && Application)
        Application->formHidden(this);
}

void TForm::keyPressEvent(QKeyEvent* event)
{
    // Keys the controls leave alone do nothing here: arrows and page keys do
    // not scroll the client area.
    event->ignore();
}

bool TForm::focusNextPrevChild(bool next)
{
    if (tabOrder_.empty())
        return false;
    const auto count = static_cast<std::ptrdiff_t>(tabOrder_.size());
    const auto found = std::find(tabOrder_.begin(), tabOrder_.end(), focusWidget());
    std::ptrdiff_t index
        = found == tabOrder_.end() ? (next ? -1 : count) : found - tabOrder_.begin();
    for (std::ptrdiff_t step = 0; step < count; ++step) {
        index = ((next ? index + 1 : index - 1) % count + count) % count;
        QWidget* candidate = tabOrder_[static_cast<std::size_t>(index)];
        if (takesFocus(candidate, this)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            ensureWidgetVisible(candidate, 0, 0);
            return true;
        }
    }
    return false;
}

void TForm::updateExtent()
{
    int right = 0;
    int bottom = 0;
    for (QObject* child : canvas_->children()) {
        const auto* control = qobject_cast<QWidget*>(child);
        if (!control || control->isHidden())
            continue;
        right = std::max(right, control->geometry().right() + 1);
        bottom = std::max(bottom, control->geometry().bottom() + 1);
    }
    if (canvas_->size() != QSize(right, bottom))
        canvas_->resize(right, bottom);
}

void TForm::fitFrame()
{
    // The layout's size is the outer one; a window manager's frame is known
    // only once the window is on screen. Fit the client area to it then, and
    // again only if the frame itself changes, so a user's resizing stands.
    if (!isVisible()
        || (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    // While a window manager frames a window shown again, Qt reads no frame
    // for a moment; that is not a new frame.
    if (framed_ && (frame == fittedMargins_ || frame.isNull()))
        return;
    framed_ = true;
    fittedMargins_ = frame;
    const QSize client(outer_.width() - frame.left() - frame.right(),
        outer_.height() - frame.top() - frame.bottom());
    if (size() != client)
        resize(client);
    if (frameGeometry().topLeft() != outer_.topLeft())
        move(outer_.topLeft());
}

} // namespace toolkit
