// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colors.h"
#include "fonts.h"

#include <QMargins>
#include <QRect>
#include <QScrollArea>

#include <functional>
#include <utility>
#include <vector>

namespace toolkit {

// What a form's layout says of the window itself.
struct FormLayout {
    const char* name;
    const char* caption;
    // Outer place and size on the screen, border and title bar included.
    QRect bounds;
    TColor color;
    TFont font;
    // The height of a line of the window font as the layout was drawn with.
    int textHeight;
    // The form's own title-bar icon; none shows the application's.
    const char* icon = nullptr;
    // What a screen reader calls the window; none: its caption.
    const char* accessibleName = nullptr;
};

// The part of a form inside its border and scroll bars, where the controls sit.
class TClientArea : public QWidget {
    Q_OBJECT
};

// A top-level window of the program. Its controls sit at fixed places in a
// client area that scrolls when the window is smaller than the visible
// controls' extent. Closing it hides it, except for the main form, whose
// closing ends the program. Every form remembers its focused control across
// activations; a form without one, or whose one was hidden meanwhile, gives
// the focus to its first visible control in tab order.
class TForm : public QScrollArea {
    Q_OBJECT

public:
    // What the windows call, in the toolkit's names.
    TForm();

    void Show();
    void Close() { close(); }

public:
    // The toolkit's own machinery, named in Qt's style: for build() in
    // layout.h, the application object, and the tests.
    bool isMainForm() const { return mainForm_; }
    QWidget* canvas() const { return canvas_; }

    // Applied once, by build().
    void applyLayout(const FormLayout& layout);
    // Controls scale by this when the desktop's density is not 96 dpi.
    double controlScale() const { return controlScale_; }
    QRect scaled(const QRect& bounds) const;
    void adopt(QWidget* control);
    void setTabOrder(std::vector<std::pair<int, QWidget*>> order);
    void setOnActivate(std::function<void()> handler) { onActivate_ = std::move(handler); }
    // Gives a control its font, text and pictures. At once, except during
    // the program's start-up (TApplication::Open), where a control hidden
    // at first, or on a form not yet shown, gets them only when they can be
    // needed: the main form's right after its first frame is on screen, or
    // before any handler runs; any other form's before it is first shown.
    void dress(bool visible, std::function<void()> dressing);
    void dressAll();

    QWidget* firstInTabOrder() const;

    // Called by the application object.
    void setMainForm(bool main) { mainForm_ = main; }
    void activated();

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void restoreFocus();
    void updateExtent();
    void fitFrame();

    QWidget* canvas_;
    QRect outer_;
    QMargins fittedMargins_;
    double controlScale_ = 1.0;
    bool mainForm_ = false;
    bool framed_ = false;
    std::function<void()> onActivate_;
    std::vector<QWidget*> tabOrder_;
    std::vector<std::function<void()>> undressed_;
};

} // namespace toolkit
