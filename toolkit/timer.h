// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace toolkit {

// Raises its event every interval while enabled. fire() raises it at once,
// so tests need not wait for the clock.
class TTimer : public QObject {
    Q_OBJECT

public:
    explicit TTimer(QObject* parent);

    void setInterval(int milliseconds) { timer_.setInterval(milliseconds); }
    int interval() const { return timer_.interval(); }
    void setEnabled(bool enabled);
    bool isEnabled() const { return timer_.isActive(); }
    void setOnTimer(std::function<void()> handler) { onTimer_ = std::move(handler); }

    void fire();

private:
    QTimer timer_;
    std::function<void()> onTimer_;
};

} // namespace toolkit
