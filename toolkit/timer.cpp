// SPDX-License-Identifier: GPL-3.0-or-later
#include "timer.h"

#include "application.h"

#include <algorithm>

namespace toolkit {

namespace {

qint64 now()
{
    return Application ? Application->clock() : 0;
}

} // namespace

TTimer::TTimer(QObject* parent)
    : QObject(parent)
{
    // Woken for one tick at a time, at the moment it falls: a coarse
    // timer may wake up to 5 % of the wait early or late.
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &TTimer::catchUp);
}

void TTimer::setInterval(int milliseconds)
{
    interval_ = milliseconds;
    if (enabled_)
        start();
}

void TTimer::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    if (enabled)
        start();
    else
        timer_.stop();
}

void TTimer::start()
{
    origin_ = Application ? Application->askedAt() : 0;
    ticks_ = 0;
    // Its form may still be being made: the ticks that fell already are
    // raised once it is (TApplication::adopt()), or when the timer wakes.
    wait();
}

void TTimer::wait()
{
    if (interval_ <= 0)
        return;
    timer_.start(static_cast<int>(std::clamp<qint64>(nextTick() - now(), 0, interval_)));
}

void TTimer::catchUp()
{
    if (!enabled_ || interval_ <= 0)
        return;
    // A handler may stop the timer, or start it again on a new beat.
    const qint64 origin = origin_;
    while (enabled_ && origin_ == origin && nextTick() <= now()) {
        ++ticks_;
        fire();
    }
    if (enabled_ && origin_ == origin)
        wait();
}

void TTimer::fire()
{
    if (onTimer_)
        Application->dispatch(onTimer_);
}

} // namespace toolkit
