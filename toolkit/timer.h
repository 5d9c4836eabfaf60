// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace toolkit {

// Raises its event every interval while enabled, on the beat of the moment
// it was enabled: its ticks fall at that moment plus a whole number of
// intervals on the application's clock, however late the event loop wakes
// for one, so the phase does not wander. Enabled while its form is made, it
// beats from when the form was asked for (TApplication::askedAt()). fire()
// raises the event at once, so tests need not wait for the clock.
class TTimer : public QObject {
    Q_OBJECT

public:
    explicit TTimer(QObject* parent);

    void setInterval(int milliseconds);
    int interval() const { return interval_; }
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setOnTimer(std::function<void()> handler) { onTimer_ = std::move(handler); }

    void fire();

    // Raises every tick that has fallen by now and not been raised, and
    // waits for the next: what the timer does when it wakes. Tests call it
    // after moving the application's clock on.
    void catchUp();
    // When the next tick falls, on the application's clock.
    qint64 nextTick() const { return origin_ + (ticks_ + 1) * interval_; }

private:
    // Starts the beat when the form being made was asked for, or now.
    void start();
    void wait();

    QTimer timer_;
    std::function<void()> onTimer_;
    int interval_ = 0;
    bool enabled_ = false;
    // The beat: ticks fall at origin_ + k * interval_; ticks_ have been raised.
    qint64 origin_ = 0;
    qint64 ticks_ = 0;
};

} // namespace toolkit
