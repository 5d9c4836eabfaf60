// SPDX-License-Identifier: GPL-3.0-or-later
#include "boxes.h"

#include "application.h"
#include "control.h"
#include "form.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace toolkit {

namespace {

BoxHook& boxHook()
{
    static BoxHook hook;
    return hook;
}

// The box's text, word-wrapped to at most half the screen's width.
class BoxText : public QLabel {
public:
    BoxText(const QString& text, bool accelerators, QWidget* parent)
        : QLabel(parent)
        , flags_(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs
              | (accelerators ? Qt::TextShowMnemonic : 0))
    {
        setTextFormat(Qt::PlainText);
        setText(text);
        setObjectName(QStringLiteral("Text"));
        setAccessibleName(accelerators ? withoutAccelerator(text) : text);
        const QScreen* screen = QGuiApplication::primaryScreen();
        const int widest = screen ? screen->geometry().width() / 2 : 640;
        const QRect bounds
            = QFontMetrics(font()).boundingRect(QRect(0, 0, widest, 1 << 20), flags_, text);
        setFixedSize(bounds.size().expandedTo(QSize(1, QFontMetrics(font()).height())));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), flags_, text());
    }

private:
    int flags_;
};

} // namespace

TMessageDialog::TMessageDialog(Kind kind, const QString& caption, const QString& text)
    : kind_(kind)
    , text_(text)
{
    setObjectName(kind == Kind::Error ? QStringLiteral("ErrorBox") : QStringLiteral("MessageBox"));
    setWindowTitle(caption);
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* body = new QHBoxLayout;
    body->setSpacing(16);
    if (kind == Kind::Error) {
        auto* icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("Icon"));
        const QIcon stop = style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this);
        icon->setPixmap(stop.pixmap(32, 32));
        icon->setAccessibleName(tr("Errore"));
        body->addWidget(icon, 0, Qt::AlignTop);
    }
    auto* label = new BoxText(text, kind == Kind::Message, this);
    body->addWidget(label);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    ok->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 12);
    layout->setSpacing(16);
    layout->addLayout(body);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setAccessibleDescription(label->accessibleName());
}

QString TMessageDialog::shownText() const
{
    return kind_ == Kind::Message ? withoutAccelerator(text_) : text_;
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
    // The box closes back onto the form that was active, without that
    // counting as a new activation: the program's record never left it.
    QPointer<TForm> active = Application ? Application->ActiveForm() : nullptr;
    box.adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        box.move(screen->geometry().center() - box.rect().center());
    box.exec();
    if (active && active->isVisible())
        active->activateWindow();
}

QString errorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

} // namespace toolkit

void ShowMessage(const QString& text)
{
    toolkit::TMessageDialog box(toolkit::TMessageDialog::Kind::Message, Application->Title(), text);
    toolkit::runBox(box);
}
